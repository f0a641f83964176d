// The player's way into online play, and what the battle shows of it.
//
// OnlineMenu sits on the two-player screen's ONLINE button: HOST (pick the arena, then wait,
// showing this machine's addresses and the port) or JOIN (type host:port; the last one is
// remembered). Escape goes back a step at every step, and cancels a host or a join under way.
//
// OnlineOverlay lives while an online game does (it survives scene loads): "YOU" and
// "OPPONENT" over the two players' sides, "waiting for opponent…" on a held frame, REMATCH
// (Return) or MENU (Escape) at the end of a round, and the message an online game ends with
// ("The opponent left", "Different game version: …") back in the menu.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The ONLINE button's part: opens the online screens (a canvas of their own, which lives on
// while the two-player panel under it is hidden).
class OnlineButton : public engine::Component {
 public:
  void Start() override;  // a build without online play (the browser's) shows no ONLINE
  void open();
};

class OnlineMenu : public engine::Component {
 public:
  static constexpr uint16_t kPort = 47777;
  static constexpr const char* kLastJoinKey = "ONLINE_LAST_JOIN";
  enum class Step { Closed, Choice, Arena, Waiting, Join, Message };

  void open();
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  Step step() const { return step_; }

 private:
  void Show(Step step);
  void Back();
  void Host(const char* arena);
  void Join();
  void Fail(std::string message);  // a copy: it may be the closing session's own
  engine::Handle<engine::Text> heading_, body_, field_;
  engine::Handle<engine::GameObject> twoPlayers_;  // the two-player panel, hidden meanwhile
  Step step_ = Step::Closed;
  std::string typed_;
};

class OnlineOverlay : public engine::Component {
 public:
  static inline engine::Handle<OnlineOverlay> Instance;
  static constexpr double kMessageSeconds = 4;
  static constexpr double kRoundSeconds = 2;  // "ROUND 2" at a rematch's start
  // Creates the overlay (once) on an object that survives scene loads.
  static OnlineOverlay* Install();

  void Awake() override;
  void Update() override;
  // A held frame runs no Update: the main loop shows the wait with this.
  static void RefreshHeld();

 private:
  void Show(bool ticking);
  engine::Handle<engine::Text> left_, right_, center_, hint_;
  engine::Handle<engine::GameObject> band_;  // behind the centre line
  double endedFor_ = -1;                     // real seconds since the game ended
};

void DeclareOnlineMenuCalls();

}  // namespace game
