// BulletPistol: a pooled bullet. It flies straight along its own x axis at `moveSpeed` (game
// time) until a platform area or a limb deactivates it, which returns it to the pool.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class BulletPistol : public engine::Component {
 public:
  float moveSpeed = 30;  // scene: units per second of game time
  bool shooted = false;  // flying
  float lifeTime = 4;    // scene: seconds of game time before a bullet that hit nothing goes back

  // Places the bullet at `pos`, turns it along `direction` and launches it.
  void SetOnStart(engine::Vector2 pos, engine::Vector2 direction);

  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  float age_ = 0;
};

}  // namespace game
