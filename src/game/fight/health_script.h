// HealthScript: a fighter's damage against its maximum health, its damage tint and health
// bar, and its death (collapse of an enemy, game over of the player) and revive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Transform;
class SpriteRenderer;
class FixedJoint2D;
class HingeJoint2D;
}  // namespace engine

namespace game {

class MovementScript;
class AutoCheckOut;
class SwapColorOnHit;
class SetupScript;

class HealthScript : public engine::Component {
 public:
  engine::Handle<engine::GameObject> bloodStrip;  // the HUD health bar of this side
  int health = 3;                                 // maximum health in damage points (scene)
  int dame = 0;                                   // damage taken so far
  bool isPlayer = false;
  engine::Handle<MovementScript> movement;
  bool deathed = false;
  engine::Handle<engine::Transform> centerTrans;
  std::vector<engine::Handle<engine::SpriteRenderer>> SPR_S_C;  // the two damage overlays (scene)
  engine::Color32 colorDame;
  bool endlessMode = false;  // scene
  engine::Handle<AutoCheckOut> autoCheckOut;
  engine::Handle<engine::Transform> headTrans;
  std::vector<engine::Handle<engine::FixedJoint2D>> fixedJoint2D;
  std::vector<engine::Handle<engine::HingeJoint2D>> hingeJoint2D;
  std::vector<engine::Handle<SwapColorOnHit>> swapColorOnHits;
  bool inRevive = false;
  engine::Vector3 posHead;
  std::vector<float> valueInertia;

  // Adds damage points and dies when they reach the health.
  void changeHealth(int value);
  void checkHealth();
  // Full heal.
  void resetDame();
  // Dies now, whatever the damage; a second call does nothing.
  void death();
  // Remaining health in whole percent, truncated toward zero.
  int perHealthLeft() const;
  // The health bar's value: may go below 0 when a killing blow overshoots.
  float barFraction() const;
  void RevivePlayer();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Collisions between bodies of the layer "Player1"; off while the revive pins the fighter.
  static void SetSelfCollisions(bool on);
  SetupScript* setupScript() const;
  void MissingPart(const std::string& what) const;
  void changeColorWithPerDame();
  engine::Coroutine _delay();
  engine::Coroutine delayGameover();
  engine::Coroutine delay_getEnemy();
  engine::Coroutine delay_revivePlayer();
};

}  // namespace game
