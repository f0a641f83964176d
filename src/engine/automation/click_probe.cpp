/*
 * Registers the fields of ClickProbe and carries out a click, in which the count is raised before
 * it is stored.
 */
#include "engine/automation/click_probe.h"

#include "engine/core/debug.h"
#include "engine/prefs/player_prefs.h"

namespace engine {

RAGBRAWL_COMPONENT(ClickProbe, RAGBRAWL_FIELD(ClickProbe, interactable), RAGBRAWL_FIELD(ClickProbe, prefKey),
                   RAGBRAWL_FIELD(ClickProbe, toggle), RAGBRAWL_FIELD(ClickProbe, clicks));

void ClickProbe::OnPointerClick() {
  // Continues from the field's own value; the stored preference is never read back here.
  ++clicks;
  Debug::Log("ClickProbe: " + gameObject()->name + " clicked");
  if (!prefKey.empty()) PlayerPrefs::SetInt(prefKey, clicks);
  if (toggle) toggle->SetActive(!toggle->activeSelf());
}

}  // namespace engine
