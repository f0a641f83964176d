// BladeMotion: drives a kinematic hazard (a saw blade): it spins at `spinSpeed` and, when
// `travel` is set, slides there and back from where it started, once every `travelPeriod`.
// It moves through MoveRotation/MovePosition, so limbs in its way are struck, not overlapped.
// With `restAfterGo`, it waits at its start (spinning) until the fight has run that long, so a
// blade sweeping over the player's start cannot cut a player who has had no time to step out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class BladeMotion : public engine::Component {
 public:
  float spinSpeed = -540;  // scene: degrees per second (negative: clockwise)
  engine::Vector2 travel;  // scene: offset of the far end of the track
  float travelPeriod = 4;  // scene: seconds for there and back
  float restAfterGo = 0;   // scene: game seconds of fight before it starts travelling

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Handle<engine::Rigidbody2D> body_;
  engine::Vector2 start_;
  float phase_ = 0;   // seconds along the track
  float rested_ = 0;  // game seconds of fight waited so far
};

}  // namespace game
