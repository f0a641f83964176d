// SteeringSource: what feeds a fighter's MovementScript its stick each frame (the players'
// joysticks, the enemy AI). MovementScript asks its source to steer at the start of its own
// step, so the input it moves by is this frame's whatever order the components were made in;
// the source's own Update steers only when no movement asked first (a dead fighter's AI).
#pragma once

#include "engine/core/component.h"
#include "engine/time/time.h"

namespace game {

class SteeringSource : public engine::Component {
 public:
  // The source's per-frame step, run at most once per frame.
  void SteerThisFrame() {
    if (steeredFrame_ == engine::Time::frameCount()) return;
    steeredFrame_ = engine::Time::frameCount();
    Steer();
  }
  void Update() override { SteerThisFrame(); }

 protected:
  virtual void Steer() = 0;

 private:
  int steeredFrame_ = -1;
};

}  // namespace game
