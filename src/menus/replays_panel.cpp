/*
 * Lists the saved replays on a menu panel and starts the one whose row is pressed. Opening hides
 * the title panel and activates this one, which rereads the saved files and fills the rows;
 * closing swaps the two back. Row numbers are indexes into the list kept by the latest refresh, so
 * display and playback must share its order.
 */
#include "menus/replays_panel.h"

#include <algorithm>

#include "engine/automation/replay_session.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "menus/menu_button.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(ReplaysPanel, RAGBRAWL_FIELD(ReplaysPanel, titlePanel));

namespace {

const bool kCalls = MenuButton::RegisterAll<ReplaysPanel>(
    "ReplaysPanel", {MENU_CALL(ReplaysPanel, open), MENU_CALL(ReplaysPanel, close), MENU_CALL(ReplaysPanel, play0),
                     MENU_CALL(ReplaysPanel, play1), MENU_CALL(ReplaysPanel, play2), MENU_CALL(ReplaysPanel, play3),
                     MENU_CALL(ReplaysPanel, play4), MENU_CALL(ReplaysPanel, play5)});

// The short reason a row cannot play, from the one-line refusal.
std::string RefusalCaption(const std::string& why) {
  // The match is on the wording of the refusal, so rewording that message elsewhere turns the
  // caption into "(damaged)".
  if (why.find("another build") != std::string::npos) return "(other build)";
  if (why.find("format version") != std::string::npos) return "(old format)";
  return "(damaged)";
}

const Color kPlayable{1, 1, 1, 1};
const Color kRefused{0.55f, 0.58f, 0.66f, 1};

}  // namespace

// Cuts the folder and then the extension, so "replays/Classic_1 2" plus the extension shows as
// "Classic_1 2". A name that is nothing but the extension is left whole.
std::string ReplaysPanel::DisplayName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string ext = ReplaySession::kExtension;
  if (name.size() > ext.size() && name.ends_with(ext)) name.resize(name.size() - ext.size());
  return name == ReplaySession::kLastName ? "LAST BATTLE" : name;
}

void ReplaysPanel::Start() {
  // Awake with the scene like every menu panel, then out of sight until opened.
  if (!started_) gameObject()->SetActive(false);
  started_ = true;
}

void ReplaysPanel::OnEnable() {
  // Before the first Start or open the panel is not meant to be seen, so the files are not read.
  if (started_) Refresh();
}

void ReplaysPanel::Update() {
  if (Input::BackPressed()) close();
}

void ReplaysPanel::open() {
  if (GameObject* title = titlePanel.get()) title->SetActive(false);
  // Must come before SetActive: OnEnable refreshes only with the flag set, and a Start that runs
  // later would otherwise hide the panel again.
  started_ = true;
  gameObject()->SetActive(true);
}

void ReplaysPanel::close() {
  gameObject()->SetActive(false);
  if (GameObject* title = titlePanel.get()) title->SetActive(true);
}

void ReplaysPanel::Refresh() {
  // The rotation below moves only the last battle and keeps the others in order: A, B, LAST, C
  // becomes LAST, A, B, C. It has to happen before the rows are filled.
  paths_ = ReplaySession::SavedReplays();
  // The last battle leads the list.
  for (size_t i = 0; i < paths_.size(); ++i)
    if (DisplayName(paths_[i]) == "LAST BATTLE" && i > 0) std::rotate(paths_.begin(), paths_.begin() + i, paths_.begin() + i + 1);
  if (Transform* empty = transform()->Find("Box/Empty")) empty->gameObject()->SetActive(paths_.empty());
  for (int row = 0; row < kRows; ++row) {
    Transform* t = transform()->Find("Box/Row" + std::to_string(row));
    if (!t) continue;
    // Rows beyond the list are hidden, and files beyond kRows get no row.
    const bool used = row < static_cast<int>(paths_.size());
    t->gameObject()->SetActive(used);
    if (!used) continue;
    std::string why;
    const bool playable = ReplaySession::Playable(paths_[row], &why);
    if (Button* b = t->gameObject()->GetComponent<Button>()) b->interactable = playable;
    if (Transform* label = t->Find("Text"))
      if (Text* text = label->gameObject()->GetComponent<Text>()) {
        text->text = DisplayName(paths_[row]) + (playable ? "" : "  " + RefusalCaption(why));
        text->color = playable ? kPlayable : kRefused;
      }
  }
}

void ReplaysPanel::Play(int row) {
  // A row can be asked for without a file behind it; such a call does nothing.
  if (row < 0 || row >= static_cast<int>(paths_.size())) return;
  ReplaySession::RequestPlay(paths_[row]);
}

}  // namespace game
