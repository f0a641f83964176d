/*
 * Lets the player keep the recorded battle from the end panel. Enabling the panel resets the
 * button and its label according to the current replay session; a press then picks a free name,
 * asks the session to save under it and shows the outcome on the label.
 */
#include "match/save_replay_button.h"

#include <filesystem>

#include "engine/automation/replay_session.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(SaveReplayButton);
RAGBRAWL_METHODS(SaveReplayButton, RAGBRAWL_METHOD(SaveReplayButton, Save));

std::string SaveReplayButton::FreeName(const std::string& scene) {
  const std::filesystem::path dir = std::filesystem::path(DataFolder()) / ReplaySession::kFolder;
  // Gaps are reused: with numbers 1 and 3 on disk the answer is 2. Passing ec makes a failed
  // lookup count as "not there" instead of throwing, so the loop still ends.
  for (int n = 1;; ++n) {
    const std::string name = scene + " " + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(dir / (name + ReplaySession::kExtension), ec)) return name;
  }
}

void SaveReplayButton::OnEnable() {
  // A new end panel: the battle can be kept again.
  if (Button* b = GetComponent<Button>()) b->interactable = ReplaySession::Current() && ReplaySession::Current()->recording();
  SetLabel("SAVE REPLAY");
}

void SaveReplayButton::Save() {
  ReplaySession* session = ReplaySession::Current();
  std::string why = "this run is not being recorded";
  const std::string name = FreeName(SceneManager::GetActiveScene().name);
  if (session && session->SaveAs(name, &why)) {
    SetLabel("SAVED: " + name);
    // Pressing again would store the same battle under the next number; after a failure the button
    // stays usable for another try.
    if (Button* b = GetComponent<Button>()) b->interactable = false;
    return;
  }
  Debug::LogWarning("the replay was not saved: " + why);
  SetLabel("NOT SAVED");
}

void SaveReplayButton::SetLabel(const std::string& s) {
  if (Transform* label = transform()->Find("Label"))
    if (Text* t = label->gameObject()->GetComponent<Text>()) t->text = s;
}

}  // namespace game
