/*
 * Shows the saved replays page by page and lets the player start or delete one. Refresh does the
 * drawing: it lists the files anew, fits the page to them and paints each row from Read, which
 * caches what a file holds. Actions on a row change page_, asking_ or notDeleted_ first and then
 * call Refresh, so what is on screen follows from those fields. Row numbers count within the page,
 * and a file's place in paths_ is page_ * kRows + row. Playing merely leaves a request with
 * SavedReplays.
 */
#include "game/flow/replays_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/automation/replay.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/build_list.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_navigation.h"
#include "game/flow/menu_button.h"
#include "game/flow/mode_catalogue.h"
#include "game/flow/replay_host.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(ReplaysPanel, ENGINE_FIELD(ReplaysPanel, titlePanel));

// The menu buttons' calls into ReplaysPanel (MenuButton).
void DeclareReplaysPanelMenuCalls() {
  // The menu calls take no argument, so each row has a play method of its own; raising kRows needs
  // more of them here and in the class.
  MenuButton::RegisterAll<ReplaysPanel>(
      "ReplaysPanel", {MENU_CALL(ReplaysPanel, open), MENU_CALL(ReplaysPanel, close), MENU_CALL(ReplaysPanel, play0),
                       MENU_CALL(ReplaysPanel, play1), MENU_CALL(ReplaysPanel, play2), MENU_CALL(ReplaysPanel, play3),
                       MENU_CALL(ReplaysPanel, play4), MENU_CALL(ReplaysPanel, play5),
                       MENU_CALL(ReplaysPanel, previousPage), MENU_CALL(ReplaysPanel, nextPage)});
}

namespace {

// The short reason a row cannot play, from the one-line refusal.
std::string RefusalCaption(const std::string& why) {
  // The match is on words inside the refusal, so these phrases must stay the same as where the
  // refusals are written; one of them is built in Read. Anything unmatched counts as damaged.
  if (why.find("another build") != std::string::npos) return "other build";
  if (why.find("format version") != std::string::npos) return "old format";
  if (why.find("not in this build") != std::string::npos) return "unknown level";
  if (why.find("cannot read") != std::string::npos) return "unreadable";
  return "damaged";
}

const Color kPlayable{1, 1, 1, 1};
const Color kInfo{0.73f, 0.76f, 0.86f, 1};
const Color kRefused{0.55f, 0.58f, 0.66f, 1};
const Color kRefusedRow{0.2f, 0.25f, 0.37f, 1};
const Color kFailed{1, 0.48f, 0.43f, 1};
constexpr size_t kShownName = 26;  // characters of a name that fit its row

// A row that lacks the named child is left as it is, here and in SetText.
void SetShown(Transform* row, const char* child, bool shown) {
  if (Transform* t = row->Find(child)) t->gameObject()->SetActive(shown);
}

void SetText(Transform* row, const char* child, const std::string& s, const Color& color) {
  if (Transform* t = row->Find(child))
    if (Text* text = t->gameObject()->GetComponent<Text>()) {
      text->text = s;
      text->color = color;
    }
}

}  // namespace

std::string ReplaysPanel::DisplayName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string ext = SavedReplays::kExtension;
  // The extension goes before the length is checked, so it takes no room from the name. A file
  // called just ".rbr" keeps its whole name. A name of 30 characters is cut to 23 plus three dots,
  // which makes 26.
  if (name.size() > ext.size() && name.ends_with(ext)) name.resize(name.size() - ext.size());
  if (IsLastBattle(path)) return "LAST BATTLE";
  return name.size() > kShownName ? name.substr(0, kShownName - 3) + "..." : name;
}

// Compares the file name alone and ignores the folder.
bool ReplaysPanel::IsLastBattle(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return path.substr(slash == std::string::npos ? 0 : slash + 1) ==
         std::string(SavedReplays::kLastName) + SavedReplays::kExtension;
}

std::string ReplaysPanel::ArenaName(const std::string& scene) {
  // The arenas by the names their buttons give them, not by their scene names.
  static const struct {
    const char* scene;
    const char* name;
  } kArenas[] = {{"2 Player", "Sticks"}, {"2PlayerBoxer", "Boxers"}, {"EndlessMode", "Endless"}, {"", "Menu"}};
  for (const auto& a : kArenas)
    if (scene == a.scene) return a.name;
  // A level scene is split into its mode and number, and the mode's shown name is looked up in the
  // session's campaign first, then in the loaded catalogue. A scene found in neither shows its own
  // name with spaces for underscores.
  std::string mode;
  int level = 0;
  if (ModeCatalogue::SplitLevelScene(scene, mode, level)) {
    const std::vector<MODEINFO>& modes = session().campaign.MODEINFOS;
    for (const MODEINFO& m : modes)
      if (m.keyMode == mode) return m.nameUI + " " + std::to_string(level);
    for (const MODEINFO& m : ModeCatalogue::Load())
      if (m.keyMode == mode) return m.nameUI + " " + std::to_string(level);
  }
  std::string shown = scene;
  for (char& c : shown)
    if (c == '_') c = ' ';
  return shown;
}

std::string ReplaysPanel::Details(const std::string& scene, double seconds) {
  // Rounds to the nearest second, unlike the playback bar's clock, which cuts the fraction off:
  // 59.6 seconds is 1:00 here. Negative lengths become 0:00.
  const long total = std::lround(std::max(seconds, 0.0));
  char length[32];
  std::snprintf(length, sizeof length, "%ld:%02ld", total / 60, total % 60);
  return ArenaName(scene) + " \u00b7 " + length;
}

// Rounds up: 6 files make (6 + 5) / 6 = 1 page and 7 make 2. An empty list still counts as one
// page, so page_ can stay at 0.
int ReplaysPanel::Pages() const { return std::max<int>(1, (static_cast<int>(paths_.size()) + kRows - 1) / kRows); }

void ReplaysPanel::previousPage() {
  if (page_ == 0) return;
  --page_;
  // asking_ is a row, not a file, so without this the question would reappear on the new page
  // beside another replay.
  asking_ = -1;
  Refresh();
}

void ReplaysPanel::nextPage() {
  if (page_ + 1 >= Pages()) return;
  ++page_;
  asking_ = -1;
  Refresh();
}

// open sets started_ as well, so a panel opened before its Start has run is not hidden again by
// it. bound_ keeps the listeners from being added twice, which would answer one click two times.
void ReplaysPanel::Start() {
  // Awake with the scene like every menu panel, then out of sight until opened.
  if (!started_) gameObject()->SetActive(false);
  started_ = true;
  if (bound_) return;
  bound_ = true;
  Handle<ReplaysPanel> self(this);
  for (int row = 0; row < kRows; ++row) {
    const std::string base = "Box/Row" + std::to_string(row);
    // Each path is joined to the row's base, so the click on Box/Row2/Confirm/btnYes calls
    // Delete(2). The listener holds a handle and tests it, in case the button outlives the panel.
    const std::pair<const char*, void (ReplaysPanel::*)(int)> parts[] = {{"/btnDelete", &ReplaysPanel::AskDelete},
                                                                         {"/Confirm/btnYes", &ReplaysPanel::Delete},
                                                                         {"/Confirm/btnNo", &ReplaysPanel::KeepReplay}};
    for (const auto& [part, action] : parts)
      if (Transform* t = transform()->Find(base + part))
        if (Button* b = t->gameObject()->GetComponent<Button>())
          b->onClick.AddListener([self, row, action = action] {
            if (self) (self.get()->*action)(row);
          });
  }
}

void ReplaysPanel::OnEnable() {
  // While the scene is starting the panel is enabled but about to be hidden, so no files are read
  // until it has started.
  if (started_) Refresh();
}

void ReplaysPanel::Update() {
  // Back closes the panel even while a row is asking; nothing is deleted, and open clears the
  // question.
  if (Input::BackPressed()) close();
}

void ReplaysPanel::open() {
  asking_ = -1;
  notDeleted_.clear();
  if (GameObject* title = titlePanel.get()) title->SetActive(false);
  // Must be set before SetActive, because OnEnable fills the list only when started_ is true.
  started_ = true;
  gameObject()->SetActive(true);
}

void ReplaysPanel::close() {
  gameObject()->SetActive(false);
  if (GameObject* title = titlePanel.get()) title->SetActive(true);
}

// Read once per version of the file (its size and time): turning pages or answering a row's
// question reads nothing again. Only the rows of the page shown are read.
const ReplaysPanel::Summary& ReplaysPanel::Read(const std::string& path) {
  // If the size cannot be read, file_size gives the largest value and the time stays at its
  // default. That pair is cached like any other, so the refusal is remembered until the file can
  // be measured.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
  Summary& row = read_[path];
  // The read flag tells a new, empty entry from a file that really has these values.
  if (row.read && row.size == size && row.time == time) return row;
  row = Summary{};
  row.read = true;
  row.size = size;
  row.time = time;
  row.replay = ReplayPlayer::Summarize(path, SavedReplays::Format(), ReplayBuildIdentity(), &row.why);
  if (row.replay) {
    // A row shown as playable must play: its scenes must be in this build.
    std::vector<DataError> errors;
    const BuildList list = BuildList::Load(errors);
    for (const std::string* scene : {&row.replay->header.scene, &row.replay->header.sectionScene})
      if (!scene->empty() && list.IndexOf(*scene) < 0) {
        // "not in this build" is the phrase RefusalCaption looks for. Dropping the summary is what
        // makes Refresh draw the row as refused.
        row.why = "replay " + path + ": the level " + scene->substr(0, 40) + " is not in this build";
        row.replay.reset();
        break;
      }
  }
  return row;
}

// The order matters: the list is read, the last battle is moved to the front with the others
// keeping their order, and the page is fitted before any row works out its index.
void ReplaysPanel::Refresh() {
  paths_ = SavedReplays::List();
  // Forget files that are gone.
  for (auto it = read_.begin(); it != read_.end();)
    it = std::find(paths_.begin(), paths_.end(), it->first) == paths_.end() ? read_.erase(it) : std::next(it);
  // The last battle leads the list.
  for (size_t i = 0; i < paths_.size(); ++i)
    if (IsLastBattle(paths_[i]) && i > 0) std::rotate(paths_.begin(), paths_.begin() + i, paths_.begin() + i + 1);
  // Files may have gone since the last drawing. With 7 files and page_ at 1, deleting the seventh
  // leaves one page, so page_ falls back to 0.
  page_ = std::min(page_, Pages() - 1);
  if (Transform* empty = transform()->Find("Box/Empty")) empty->gameObject()->SetActive(paths_.empty());
  if (Transform* pager = transform()->Find("Box/Pager")) {
    pager->gameObject()->SetActive(Pages() > 1);
    if (Transform* page = pager->Find("Page"))
      if (Text* t = page->gameObject()->GetComponent<Text>())
        t->text = "Page " + std::to_string(page_ + 1) + " of " + std::to_string(Pages());
    for (const auto& [name, usable] : {std::pair{"btnPrev", page_ > 0}, std::pair{"btnNext", page_ + 1 < Pages()}})
      if (Transform* b = pager->Find(name))
        if (Button* button = b->gameObject()->GetComponent<Button>()) button->interactable = usable;
  }
  for (int row = 0; row < kRows; ++row) {
    Transform* t = transform()->Find("Box/Row" + std::to_string(row));
    if (!t) continue;
    Image* box = t->gameObject()->GetComponent<Image>();
    // Taken on the first drawing, before any box is painted; later the boxes may hold the refused
    // colour instead of their own.
    if (!colorsKept_ && box) rowColors_[row] = box->color;
    const size_t index = static_cast<size_t>(page_ * kRows + row);
    const bool used = index < paths_.size();
    t->gameObject()->SetActive(used);
    if (!used) continue;
    const Summary& read = Read(paths_[index]);
    const std::optional<ReplaySummary>& replay = read.replay;
    const std::string& why = read.why;
    if (Button* b = t->gameObject()->GetComponent<Button>()) b->interactable = replay.has_value();
    // Orange for the last battle, wherever the list puts it.
    const bool last = IsLastBattle(paths_[index]);
    const bool asking = asking_ == row && !last;
    SetShown(t, "btnDelete", !last && !asking);
    SetShown(t, "Info", !asking);
    SetShown(t, "Confirm", asking);
    // The scene's first row supplies the last battle's colour and the second row the colour of all
    // other playable replays, whichever row they land on.
    if (box) box->color = !replay ? kRefusedRow : rowColors_[last ? 0 : std::min(1, kRows - 1)];
    SetText(t, "Text", DisplayName(paths_[index]), replay ? kPlayable : kRefused);
    // The failure is kept by path, so the words stay with the file when the rows move, until open
    // or a successful delete clears them.
    if (paths_[index] == notDeleted_) SetText(t, "Info", "NOT DELETED", kFailed);
    else
      SetText(t, "Info", replay ? Details(replay->header.shownScene(), replay->totalSeconds) : RefusalCaption(why),
              !replay ? kRefused
              : last  ? kPlayable
                      : kInfo);
  }
  colorsKept_ = true;
}

// The keyboard's focus follows the row's question: onto NO when it is asked (a stray Return
// keeps the file), back onto DELETE when it is answered.
void ReplaysPanel::Focus(int row, const char* button) {
  Transform* t = transform()->Find("Box/Row" + std::to_string(row) + "/" + button);
  Button* b = t ? t->gameObject()->GetComponent<Button>() : nullptr;
  if (b && b->isActiveAndEnabled())
    if (World* w = World::CurrentOrNull()) UiNavigation::Of(*w).SetFocus(b);
}

void ReplaysPanel::AskDelete(int row) {
  const size_t index = static_cast<size_t>(page_ * kRows + row);
  // The last battle is refused here as well, though its row shows no DELETE.
  if (row < 0 || row >= kRows || index >= paths_.size() || IsLastBattle(paths_[index])) return;
  asking_ = row;
  Refresh();
  Focus(row, "Confirm/btnNo");
}

void ReplaysPanel::KeepReplay(int row) {
  asking_ = -1;
  Refresh();
  Focus(row, "btnDelete");
}

void ReplaysPanel::Delete(int row) {
  const size_t index = static_cast<size_t>(page_ * kRows + row);
  // Only the row that is asking can delete, so a YES that arrives without its question does
  // nothing.
  if (asking_ != row || index >= paths_.size()) return;
  asking_ = -1;
  std::string why;
  if (SavedReplays::Delete(paths_[index], &why)) {
    if (notDeleted_ == paths_[index]) notDeleted_.clear();
  } else {
    Debug::LogWarning("the replay was not deleted: " + why);
    notDeleted_ = paths_[index];
  }
  Refresh();
  Focus(row, "btnDelete");
}

void ReplaysPanel::Play(int row) {
  const int index = page_ * kRows + row;
  if (row < 0 || row >= kRows || index >= static_cast<int>(paths_.size())) return;
  SavedReplays::RequestPlay(paths_[static_cast<size_t>(index)]);
}

}  // namespace game
