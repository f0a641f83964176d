// MovementScript: steers a fighter's ragdoll through its main body, ramps its speed, takes
// knocks (which lock the steering for a while) and flips gravity at the middle line y = 0.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Rigidbody2D;
class GameObject;
}  // namespace engine

namespace game {

class EnemyMovement;
class SteeringSource;

class MovementScript : public engine::Component {
 public:
  engine::Handle<engine::Rigidbody2D> rigi2d;  // main body (scene)
  float moveSpeed = 10;                        // speed limit per axis and ramp target (scene)
  float h = 0, v = 0;                          // steering input
  float angleTemp = 0;
  float speedTemp = 0;
  std::vector<engine::Handle<engine::Rigidbody2D>> rigi2dAll;
  float gravity = 1;
  bool isUp = false;
  float power = 100;             // push force (scene)
  bool isAdded = false;          // steering locked after a push
  float timeLockControl = 0.5f;  // game seconds (scene)
  float speedRo = 1;
  engine::Handle<EnemyMovement> enemyMovemet;
  bool inranger = false;
  float speedVelocity = 0.1f;
  engine::Handle<engine::GameObject> arrow;  // marker above the fighter
  bool addForceFixAI = false;
  int countAdd = 0, countAddLate = 0;
  bool delayAddForce = false;

  void setHV(float h, float v);
  void add_force(engine::Vector2 direction);
  void add_force_FixAI(engine::Vector2 direction);
  void checkGravity();
  void SetGravity(float g);
  void revivePlayer();
  // The computer's fighter is climbing out of a wedge (EnemyMovement::escaping).
  bool Escaping() const;

  void Start() override;
  // Another source steers from now on (the computer taking a player's place).
  void SetSteering(SteeringSource* source);
  void Update() override;

 private:
  void CreateMarker();
  void Turn();
  void AddSteeringVelocity();
  void LiftLimbs();
  void FollowGravitySide();
  engine::Coroutine PushCooldown();
  engine::Coroutine LockStep();
  engine::Coroutine AllyPushCooldown();

  // Share of the gap between a limb's velocity and the way out closed each frame of an escape.
  static constexpr float kEscapeLimbPull = 0.15f;
  engine::CoroutineId lockStep_ = 0;
  engine::Handle<SteeringSource> steering_;  // the root's stick, asked before each step
  // The last turn handed to the physics and the fixed time it was handed over at.
  float turnTarget_ = 0;
  float turnFixedTime_ = -1;
  bool turnPending_ = false;
};

}  // namespace game
