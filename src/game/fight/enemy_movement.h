// EnemyMovement: the steering of a computer-controlled fighter. Chases the player's fighter,
// backs off once within attack range, and swerves for a while after bumping into an ally
// (in boxer mode whenever in range): 0.5 s straight away, 1 s along the target direction
// mirrored across its dominant axis, then a 4 s rest before the next swerve (real time).
// A chase that stalls (legs locked against the target's) swerves too. A fighter that stays
// put for a while (pinned under a body, lying against a wall) climbs out: it rises off its
// floor and steps aside for a moment, as a player would.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/fight/steering_source.h"

namespace engine {
class Transform;
}

namespace game {

class MovementScript;
class HealthScript;

class EnemyMovement : public SteeringSource {
 public:
  static constexpr float kBackwardSeconds = 0.5f;
  static constexpr float kMirroredSeconds = 1.f;
  static constexpr float kRestSeconds = 4.f;
  // A chase that gets this much closer in this long (game time) is no stall.
  static constexpr float kStallProgress = 0.5f;
  static constexpr float kStallSeconds = 3.f;
  // A fighter whose main body has not moved a body length in this long (game time, fight
  // running, target alive) is wedged, in range or not: it climbs out for kEscapeSeconds,
  // away from the floor it lies on (toward the middle line) and sideways, toward the middle
  // of the arena first and the other way if that did not free it.
  static constexpr float kBodyLength = 2.f;
  static constexpr float kWedgedSeconds = 1.3f;
  static constexpr float kEscapeSeconds = 1.f;
  static constexpr float kEscapeStartSpeed = 0.5f;  // of the move speed

  engine::Handle<MovementScript> movement;        // scene
  engine::Handle<engine::Transform> transPlayer;  // the target point
  engine::Handle<HealthScript> targetMovement;    // the player's fighter's health
  float rangeAttack = 4;                          // scene: world units
  float distance = 0;
  engine::Vector3 direction;
  engine::Handle<engine::Transform> pointCenter;
  bool inRanger = true;
  bool switchDirec = false;
  bool moveBackward = false;
  bool move90 = false;
  bool modeBoxer = false;
  bool callStart = false;
  bool blockSwitch = false;

  // Starts a swerve unless one is running or resting. Virtual so that tests can record it.
  virtual void switchDirection();
  // Climbing out of a wedge (game time): nothing else steers, and bumps do not stop it.
  bool escaping() const;

  // The start step; runs once, also when called early (the endless pools do).
  void Start() override;
  void OnDisable() override;

 protected:
  void Steer() override;

 private:
  void watchForStall();
  void watchForWedge();
  engine::Coroutine swerve();

  float bestDistance_ = -1;  // closest so far in this chase; -1: none yet
  double bestAt_ = 0;
  engine::Vector2 anchor_;  // where the main body was when it last moved a body length
  double anchorAt_ = -1;
  double escapeUntil_ = -1;
  engine::Vector2 escape_;  // the way out while escaping
  int escapes_ = 0;         // escapes in a row that did not move it a body length
};

}  // namespace game
