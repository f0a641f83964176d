// PickUpWeapon: a hand that picks up a weapon by touching it. It welds the weapon through
// StickWeaponScript::SetupStick, remembers it, and blocks further pickups until 2 s of real
// time after the weapon is gone.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Collision2D;
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace game {

class HealthScript;
class MovementScript;
class StickWeaponScript;
class SwapColorOnHit;

class PickUpWeapon : public engine::Component {
 public:
  engine::Handle<PickUpWeapon> Instance;
  bool picked = false;  // the hand holds, or has just held, a weapon
  engine::Handle<StickWeaponScript> stickWeapon;
  engine::Handle<engine::Rigidbody2D> rg2d;
  engine::Handle<engine::Transform> pointWeapon;  // scene: grip point
  std::string layerName;
  bool ofPlayer = false;
  engine::Handle<MovementScript> movement;
  engine::Handle<HealthScript> health;
  engine::Handle<SwapColorOnHit> swapColor;
  bool isLeft = false;  // scene
  engine::Handle<engine::GameObject> triggerFixWeapon;
  bool delayOff = false;

  // Drops the held weapon (death). Virtual so that tests can record it.
  virtual void _freeWeapon();
  // Frees the hand 2 s of real time from now.
  void resetPickUp();
  // Shows the grip trigger for 0.5 s of real time.
  void check_();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;

 private:
  void tryPickUp(const engine::Collision2D& collision);
  void makeTrigger();
  engine::Coroutine release();
  engine::Coroutine hideTrigger();
  bool started_ = false;
};

}  // namespace game
