// GameServices: the platform's game services as the leaderboards see them — the local
// player's sign-in, score reports and the leaderboard screen. Calls complete on a later frame
// of the main loop. The local implementation keeps the best score of each board in the data
// folder ("leaderboards.txt") and shows them on a screen of the game's own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/game_object.h"

namespace game {

class GameServices {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~GameServices() = default;
  virtual bool authenticated() const = 0;
  virtual void Authenticate(Done done) = 0;
  virtual void ReportScore(int64_t score, const std::string& board, Done done) = 0;
  virtual void ShowLeaderboardUI() = 0;
  // A title to show for a board on the leaderboard screen.
  virtual void SetBoardTitle(const std::string& board, const std::string& title) = 0;

  // The services in use: the local ones unless Use gave others (tests).
  static GameServices& Current();
  static void Use(GameServices* services);  // null: back to the local ones
};

class LocalGameServices : public GameServices {
 public:
  static constexpr const char* kFile = "leaderboards.txt";

  bool authenticated() const override { return signedIn_; }
  void Authenticate(Done done) override;
  // Fails while not signed in; keeps the best score per board.
  void ReportScore(int64_t score, const std::string& board, Done done) override;
  // Signs the local player in first, the way the platform asks before its screen.
  void ShowLeaderboardUI() override;
  void SetBoardTitle(const std::string& board, const std::string& title) override { titles_[board] = title; }

  // Best scores from the data folder (a damaged line is named in the log and skipped).
  std::map<std::string, int64_t> Load() const;
  engine::GameObject* screen() const { return screen_.get(); }
  // Back to a signed-out player with no screen (tests).
  void Reset();

 private:
  void Later(std::function<void()> fn);
  bool Save(const std::map<std::string, int64_t>& best) const;  // false when it could not be written
  void BuildScreen();
  void RefreshScreen();  // the rows from the file, while the screen is shown
  bool signedIn_ = false;
  std::map<std::string, std::string> titles_;
  engine::Handle<engine::GameObject> screen_;
};

LocalGameServices& TheLocalGameServices();

}  // namespace game
