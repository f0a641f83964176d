/*
 * Sends the player's stored star total and best kill count to the platform's leaderboards through
 * GameServices. Two components do this separately: each probes a web address in a coroutine on
 * Start, authenticates only if the probe succeeds, and then submits both numbers. Their buttons
 * submit again with whatever PlayerPrefs holds at that moment. LeaderboardGG checks authentication
 * before reporting and logs the outcome, while LeaderboardController also names the boards and
 * opens the service's own leaderboard view.
 */
#include "game/flow/leaderboards.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/prefs/player_prefs.h"
#include "engine/web/web_request.h"
#include "game/flow/game_services.h"
#include "game/state/pref_keys.h"

namespace game {

using engine::PlayerPrefs;

ENGINE_COMPONENT(LeaderboardGG, ENGINE_FIELD(LeaderboardGG, starBoard), ENGINE_FIELD(LeaderboardGG, killBoard),
                 ENGINE_FIELD(LeaderboardGG, checkAddress), ENGINE_FIELD(LeaderboardGG, btnShow));
ENGINE_COMPONENT(LeaderboardController, ENGINE_FIELD(LeaderboardController, LEADERBOARD_STARS),
                 ENGINE_FIELD(LeaderboardController, LEADERBOARD_HS), ENGINE_FIELD(LeaderboardController, checkAddress),
                 ENGINE_FIELD(LeaderboardController, btnShow));

// Address and callback are taken by value because the coroutine outlives the call: its frame needs
// its own copies across the waits.
engine::Coroutine CheckInternetConnection(std::string address, std::function<void(bool)> callback,
                                          float timeoutSeconds) {
  auto request = engine::WebRequest::Get(address, {.timeoutSeconds = timeoutSeconds});
  while (!request->isDone()) co_await engine::NextFrame{};
  // Called exactly once, when the request is done, with false for a failed request, so the caller
  // hears about both outcomes.
  callback(request->ok());
}

// ---- LeaderboardGG ----

void LeaderboardGG::Awake() {
  if (engine::Button* b = btnShow.get()) b->onClick.AddListener([this] { OnShowLeaderBoard(); });
}

void LeaderboardGG::Start() {
  // Offline, no login is attempted, and nothing here tries again later.
  StartCoroutine(checkInternetConnection([this](bool online) {
    if (online) LogIn();
  }));
}

engine::Coroutine LeaderboardGG::checkInternetConnection(std::function<void(bool)> callback) {
  return CheckInternetConnection(checkAddress, std::move(callback));
}

void LeaderboardGG::LogIn() {
  engine::Debug::Log("Log in LBBBBBBBBBBBBB");
  // Login may answer after this component is gone, so the callback holds a handle and asks it for
  // the object again instead of keeping a bare pointer.
  engine::Handle<LeaderboardGG> self = this;
  GameServices::Current().Authenticate([self](bool success) {
    if (!success) return engine::Debug::Log("Login failed");
    engine::Debug::Log("Login Sucess");
    if (LeaderboardGG* gg = self.get()) {
      gg->OnAddStar(PlayerPrefs::GetInt(keys::TotalStar));
      gg->OnAdd_Kller(PlayerPrefs::GetInt(keys::BestKill));
    }
  });
}

void LeaderboardGG::OnShowLeaderBoard() {
  // The values are read afresh on each press, so progress made since login is included.
  OnAddStar(PlayerPrefs::GetInt(keys::TotalStar));
  OnAdd_Kller(PlayerPrefs::GetInt(keys::BestKill));
}

void LeaderboardGG::OnAddStar(int star) { Report(star, starBoard); }
void LeaderboardGG::OnAdd_Kller(int kill) { Report(kill, killBoard); }

void LeaderboardGG::Report(int score, const std::string& board) {
  // A score offered while logged out is dropped, not queued. The number stays in PlayerPrefs, so a
  // later login or button press sends it then.
  if (!GameServices::Current().authenticated()) return;
  GameServices::Current().ReportScore(static_cast<int64_t>(score), board, [](bool success) {
    engine::Debug::Log(success ? "Update Score Success" : "Update Score Fail");
  });
}

// ---- LeaderboardController ----

void LeaderboardController::Awake() {
  // Unlike a first-come singleton, the latest one to wake takes over instance.
  instance = this;
  // Titles are registered in Awake so that they are in place before Start begins the login and
  // before the button can open the view.
  GameServices::Current().SetBoardTitle(LEADERBOARD_STARS, "Stars");
  GameServices::Current().SetBoardTitle(LEADERBOARD_HS, "Best endless kills");
  if (engine::Button* b = btnShow.get()) b->onClick.AddListener([this] { showLeaderBoardsUI(); });
}

void LeaderboardController::Start() {
  // The same handle passes through two delayed callbacks, the probe and the login, and is resolved
  // only at the end, when the scores are sent.
  engine::Handle<LeaderboardController> self = this;
  StartCoroutine(checkInternetConnection([self](bool online) {
    if (!online) return;
    // The result flag is ignored: both scores are handed to the service whichever way the login
    // went, whereas LeaderboardGG stops on failure.
    GameServices::Current().Authenticate([self](bool) {
      if (LeaderboardController* c = self.get()) {
        c->submitBomberStar(PlayerPrefs::GetInt(keys::TotalStar));
        c->submitBomberHighScore(PlayerPrefs::GetInt(keys::BestKill));
      }
    });
  }));
}

engine::Coroutine LeaderboardController::checkInternetConnection(std::function<void(bool)> callback) {
  return CheckInternetConnection(checkAddress, std::move(callback));
}

void LeaderboardController::showLeaderBoardsUI() {
  // The view is requested first and the current scores are submitted right after it.
  GameServices::Current().ShowLeaderboardUI();
  submitBomberStar(PlayerPrefs::GetInt(keys::TotalStar));
  submitBomberHighScore(PlayerPrefs::GetInt(keys::BestKill));
}

void LeaderboardController::submitBomberStar(int star) {
  // The null callback means the outcome of the submission is not reported back here. The int is
  // widened to the 64-bit score that the service call takes.
  GameServices::Current().ReportScore(static_cast<int64_t>(star), LEADERBOARD_STARS, nullptr);
}

void LeaderboardController::submitBomberHighScore(int score) {
  GameServices::Current().ReportScore(static_cast<int64_t>(score), LEADERBOARD_HS, nullptr);
}

}  // namespace game
