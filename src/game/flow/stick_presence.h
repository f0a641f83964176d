// StickPresence: the on-screen stick shows only for a player who steers by touch or mouse: it
// starts hidden and appears with the first touch or mouse press of the battle. Keys
// or a pad (the "keyboard" axes, any key going down) hide its pictures (clear, so the stick
// still takes the touch that brings it back); the first touch or mouse press shows them again. When it is not held,
// its knob follows the keyboard's stick, so a shown stick tells what the keys are doing.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Joystick;
class Image;
}  // namespace engine

namespace game {

class StickPresence : public engine::Component {
 public:
  engine::Handle<engine::Joystick> joystick;  // scene: on this object when unset

  bool shown() const { return shown_; }

  void Start() override;
  void Update() override;

 private:
  void Show(bool on);
  struct Picture {
    engine::Handle<engine::Image> image;
    float alpha;  // as the scene set it
  };
  std::vector<Picture> images_;
  bool shown_ = false;
};

}  // namespace game
