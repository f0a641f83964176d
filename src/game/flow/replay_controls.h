// ReplayControls: the bar over a battle played back in a window (ui/ReplayControls): pause or
// play, slow (0.5×), 1× and 2×, the speed and the time played. Its buttons answer the viewer's
// own pointer, which the playback keeps from the game, and the keys (Space, Left, Return,
// Right) the playback reads itself; the recorded taps pass under the bar to the battle.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/pointer_click_handler.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ReplayControlButton : public engine::Component, public engine::PointerClickHandler {
 public:
  std::string action;  // "pause" (toggles), "slow", "normal" or "double"
  bool CanClick() const override;
  void OnPointerClick() override;
};

class ReplayControls : public engine::Component {
 public:
  static constexpr const char* kPrefab = "ui/ReplayControls";
  static constexpr const char* kRoot = "ReplayControls";  // its object's name, for scripts
  std::vector<engine::Handle<ReplayControlButton>> buttons;
  engine::Handle<engine::Text> pauseLabel;
  engine::Handle<engine::GameObject> pauseBars;  // the pause sign, hidden while paused
  engine::Handle<engine::Text> speedText;
  engine::Handle<engine::Text> timeText;
  engine::Handle<engine::Image> progress;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // What a control does to the playback.
  static void Act(const std::string& action);
  // "1:05": minutes and seconds, rounded down.
  static std::string Clock(double seconds);
  // Shows the playback's speed and time.
  void Refresh();

 private:
  void Live(const std::vector<engine::PointerEvent>& events);
  ReplayControlButton* ButtonAt(engine::Vector2 point) const;
  ReplayControlButton* pressed_ = nullptr;
  int64_t pressedBy_ = 0;
};

}  // namespace game
