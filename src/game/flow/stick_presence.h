// StickPresence: the on-screen stick shows only for a player who steers by touch or mouse: it
// starts hidden and appears with the first touch or mouse press of the battle. Keys
// or a pad (its axes' "keyboard" and "gamepad" values, any key going down) hide its pictures (clear, so the stick
// still takes the touch that brings it back); the first touch or mouse press shows them again. When it is not held,
// its knob follows the keyboard's or the pad's stick, so a shown stick tells what they are doing. The axes
// are its joystick's own: player two's stick follows player two's keys.
// With two players on one screen (ownSide) each side's stick minds only its side: a press on
// its half of the screen shows it, and only its own axes' keys hide it.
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
  bool ownSide = false;                       // scene: two players share the screen

  bool shown() const { return shown_; }

  void Start() override;
  void Update() override;

 private:
  void Show(bool on);
  bool PressOnItsSide() const;
  struct Picture {
    engine::Handle<engine::Image> image;
    float alpha;  // as the scene set it
  };
  std::vector<Picture> images_;
  bool shown_ = false;
  float keysX_ = 0, keysY_ = 0;  // the keys' or pad's axes last frame
};

}  // namespace game
