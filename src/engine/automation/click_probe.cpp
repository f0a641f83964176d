/*
 * Reacts to a click by raising the count first, so the log line, the stored preference and the
 * flip of the toggled object all follow the new value.
 */
#include "engine/automation/click_probe.h"

#include "engine/core/debug.h"
#include "engine/prefs/player_prefs.h"

namespace engine {

ENGINE_COMPONENT(ClickProbe, ENGINE_FIELD(ClickProbe, interactable), ENGINE_FIELD(ClickProbe, prefKey),
                 ENGINE_FIELD(ClickProbe, toggle), ENGINE_FIELD(ClickProbe, clicks));

void ClickProbe::OnPointerClick() {
  ++clicks;
  Debug::Log("ClickProbe: " + gameObject()->name + " clicked");
  if (!prefKey.empty()) PlayerPrefs::SetInt(prefKey, clicks);
  if (toggle) toggle->SetActive(!toggle->activeSelf());
}

}  // namespace engine
