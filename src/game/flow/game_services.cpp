/*
 * Supplies the game services in use, by default a local version that keeps best scores in a text
 * file and shows them on a screen built in code. Sign-ins and score reports are queued with Later
 * and run by a world system at the start of a later frame, in the order they were made. Each
 * accepted report reads the whole file, updates one board and writes everything back, so the file
 * and not memory holds the scores. The screen is built on first use, then hidden and shown again.
 */
#include "game/flow/game_services.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/files/atomic_file.h"
#include "engine/files/data_folder.h"
#include "engine/files/failed_writes.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "game/flow/ui_build.h"

namespace game {

namespace {

// Not owned: nothing here deletes it, so whoever passes it to Use must keep it alive until Use is
// called with null or another object.
GameServices* g_override = nullptr;

// Runs queued completions at the start of the next frame of the world that queued them.
class GameServicesDelivery : public engine::WorldSystem {
 public:
  struct Pending {
    int frame;
    std::function<void()> fn;
  };
  void BeginFrame() override {
    const int now = engine::Time::frameCount();
    std::vector<Pending> due;
    for (size_t i = 0; i < pending.size();) {
      // Strictly earlier frames only: a call queued in frame 10 waits for frame 11, even if it was
      // queued before this ran in frame 10.
      if (pending[i].frame < now) {
        due.push_back(std::move(pending[i]));
        pending.erase(pending.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    // Runs after the queue has been sorted out, because a completion may call Later and grow
    // pending; such a new entry waits for the next frame.
    for (Pending& p : due) p.fn();
  }
  std::vector<Pending> pending;
};

std::string FilePath() { return (std::filesystem::path(engine::DataFolder()) / LocalGameServices::kFile).string(); }

}  // namespace

GameServices& GameServices::Current() {
  if (g_override) return *g_override;
  return TheLocalGameServices();
}
void GameServices::Use(GameServices* services) { g_override = services; }

LocalGameServices& TheLocalGameServices() {
  static LocalGameServices services;
  return services;
}

void LocalGameServices::Later(std::function<void()> fn) {
  auto& delivery = engine::World::Current().GetOrCreateSystem<GameServicesDelivery>();
  delivery.pending.push_back({engine::Time::frameCount(), std::move(fn)});
}

void LocalGameServices::Authenticate(Done done) {
  Later([this, done = std::move(done)] {
    signedIn_ = true;  // the local player needs no account
    if (done) done(true);
  });
}

void LocalGameServices::ReportScore(int64_t score, const std::string& board, Done done) {
  Later([this, score, board, done = std::move(done)] {
    // Sign-in is checked on delivery, not when the report is made, so Authenticate followed by
    // ReportScore in the same frame succeeds.
    bool ok = signedIn_ && !board.empty();
    if (ok) {
      auto best = Load();
      // emplace leaves an existing entry alone: with 120 stored, a report of 90 keeps 120 and one
      // of 150 replaces it. A lower score still counts as success if the save works.
      auto [it, added] = best.emplace(board, score);
      if (!added && score > it->second) it->second = score;
      ok = Save(best);  // a score that could not be kept is no success
      if (engine::GameObject* shown = screen_.get(); shown && shown->activeSelf()) RefreshScreen();
    }
    if (done) done(ok);
  });
}

std::map<std::string, int64_t> LocalGameServices::Load() const {
  std::map<std::string, int64_t> best;
  std::ifstream in(FilePath());
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Splits at the last tab, so a board name that contains a tab itself is read back whole.
    const size_t tab = line.rfind('\t');
    int64_t score = 0;
    const char* end = line.data() + line.size();
    auto [ptr, ec] = tab == std::string::npos ? std::from_chars(end, end, score)
                                              : std::from_chars(line.data() + tab + 1, end, score);
    // Refuses a line without a tab, with an empty board name, with no number, or with anything
    // after the number, such as "12x".
    if (tab == std::string::npos || tab == 0 || ec != std::errc() || ptr != end) {
      engine::Debug::LogError(FilePath() + ": line " + std::to_string(number) + " is not \"board<tab>score\"; skipped");
      continue;
    }
    // If a board appears on several lines, the last one counts, even when its score is lower.
    best[line.substr(0, tab)] = score;
  }
  return best;
}

bool LocalGameServices::Save(const std::map<std::string, int64_t>& best) const {
  std::ostringstream text;
  for (const auto& [board, score] : best) text << board << '\t' << score << '\n';
  std::string error;
  if (engine::WriteFileAtomically(FilePath(), text.str(), &error)) {
    engine::ReportWrittenAgain("the leaderboards");
    return true;
  }
  engine::ReportFailedWrite("the leaderboards", error + "; the best scores saved before are kept");
  return false;
}

void LocalGameServices::ShowLeaderboardUI() {
  // Takes effect at once instead of through Later, so reports delivered after this pass the
  // sign-in check.
  if (!signedIn_) signedIn_ = true;
  if (!screen_) BuildScreen();
  RefreshScreen();
  screen_->SetActive(true);
}

void LocalGameServices::RefreshScreen() {
  engine::GameObject* screen = screen_.get();
  if (!screen) return;
  // Rows: every titled board, then any other board seen in the file.
  std::string rows;
  const auto best = Load();
  for (const auto& [board, title] : titles_) {
    auto it = best.find(board);
    rows += title + ":   " + (it == best.end() ? std::string("-") : std::to_string(it->second)) + "\n";
  }
  for (const auto& [board, score] : best)
    if (!titles_.count(board)) rows += board + ":   " + std::to_string(score) + "\n";
  if (engine::Transform* t = screen->transform()->Find("Rows"))
    if (auto* label = t->gameObject()->GetComponent<engine::Text>())
      label->text = rows.empty() ? "No scores yet" : rows;
}

void LocalGameServices::BuildScreen() {
  engine::GameObject* canvas = ui::MakeCanvas("LeaderboardScreen", 900);
  // Survives scene loads, so the screen_ handle kept below can be reused from any scene.
  engine::DontDestroyOnLoad(canvas);
  engine::Transform* root = canvas->transform();
  ui::MakeRect("Shade", root, {0, 0}, {1, 1}, {0.03f, 0.05f, 0.12f, 0.94f});
  // The game's own rounded panel and button shapes, so the board looks like the rest of the menu.
  engine::Image* board = ui::MakeRect("Board", root, {0.25f, 0.15f}, {0.75f, 0.85f}, {0.137f, 0.173f, 0.271f, 1});
  board->sprite = engine::Resources::Load<engine::Sprite>("sprites/ui/round_1100x800_40");
  ui::MakeLabel("Title", root, {0.25f, 0.72f}, {0.75f, 0.84f}, "LEADERBOARDS", 72, {1, 0.85f, 0.3f, 1});
  ui::MakeLabel("Player", root, {0.25f, 0.64f}, {0.75f, 0.72f}, "Signed in as the local player", 34);
  ui::MakeLabel("Rows", root, {0.27f, 0.3f}, {0.73f, 0.64f}, "", 52);
  engine::Button* close =
      ui::MakeButton("btnClose", root, {0.4f, 0.19f}, {0.6f, 0.28f}, "Close", {0.333f, 0.353f, 0.439f, 1});
  if (auto* face = close->GetComponent<engine::Image>())
    face->sprite = engine::Resources::Load<engine::Sprite>("sprites/ui/button");
  close->cancel = true;
  // Only hides the canvas. ReportScore checks activeSelf and skips the refresh while it is hidden;
  // ShowLeaderboardUI refreshes the rows before showing it again.
  close->onClick.AddListener([canvas] { canvas->SetActive(false); });
  screen_ = canvas;
}

// The score file is left as it is, and screen_ is only forgotten, so the next ShowLeaderboardUI
// builds a new screen.
void LocalGameServices::Reset() {
  signedIn_ = false;
  titles_.clear();
  screen_ = nullptr;
}

}  // namespace game
