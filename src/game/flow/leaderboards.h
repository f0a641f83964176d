// LeaderboardGG and LeaderboardController: publish the total of stars ("TOTALSTAR") and the
// best endless kill count ("BESTKILL") to the game services, after an internet check and a
// sign-in. LeaderboardGG reports only while signed in; the controller reports after sign-in
// whatever its outcome, and opens the leaderboard screen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace game {

// The internet check of both components: true when a request to the address ended without
// an error (a web request with a timeout of its own, so a silent network cannot hang it).
engine::Coroutine CheckInternetConnection(std::string address, std::function<void(bool)> callback,
                                          float timeoutSeconds = 10);

class LeaderboardGG : public engine::Component {
 public:
  std::string starBoard, killBoard;  // board identifiers (configuration)
  std::string checkAddress;          // the address of the internet check
  engine::Handle<engine::Button> btnShow;

  void Awake() override;
  void Start() override;
  void LogIn();
  void OnShowLeaderBoard();
  void OnAddStar(int star);
  void OnAdd_Kller(int kill);
  void OnLogOut() {}
  engine::Coroutine checkInternetConnection(std::function<void(bool)> callback);

 private:
  void Report(int score, const std::string& board);
};

class LeaderboardController : public engine::Component {
 public:
  static inline engine::Handle<LeaderboardController> instance;
  static LeaderboardController* Instance() { return instance.get(); }
  std::string LEADERBOARD_STARS, LEADERBOARD_HS;  // board identifiers (configuration)
  std::string checkAddress;
  engine::Handle<engine::Button> btnShow;

  void Awake() override;
  void Start() override;
  void showLeaderBoardsUI();
  void submitBomberStar(int star);
  void submitBomberHighScore(int score);
  engine::Coroutine checkInternetConnection(std::function<void(bool)> callback);
};

}  // namespace game
