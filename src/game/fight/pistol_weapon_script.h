// PistolWeaponScript: a gun that fires by itself while a hand holds it. Every `timeShoot`
// seconds of held game time: a kick back, 0.8 s later a kick forward with the muzzle flash and
// the shot sound, then one bullet (three 0.1 s apart for the burst gun).
#pragma once

#include "engine/core/component.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class StickWeaponScript;

class PistolWeaponScript : public engine::Component {
 public:
  bool MAC10 = false;                              // scene: burst gun
  engine::Handle<StickWeaponScript> Stick;         // scene
  engine::Handle<engine::SpriteRenderer> sprMuzz;  // scene
  float timer = 0;
  float timeShoot = 1.4f;
  engine::Handle<engine::Transform> posStart;             // scene: where bullets appear
  engine::Handle<engine::Transform> posEnd;               // scene: further along the barrel
  engine::Handle<engine::Transform> posDirectionAdForce;  // scene: direction of the kicks

  // Starts a shot at once.
  void _Shoot();

  void Start() override;
  void Update() override;

 private:
  engine::Coroutine shot();
  void fire();
};

}  // namespace game
