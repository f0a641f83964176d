/*
 * Flies a pooled bullet by moving its transform every frame rather than through physics velocity.
 * SetOnStart aims and arms it, Update advances and ages it, and deactivation, by age or by a
 * platform trigger, disarms it until the next launch.
 */
#include "game/fight/bullet_pistol.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/time.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(BulletPistol, ENGINE_FIELD(BulletPistol, moveSpeed), ENGINE_FIELD(BulletPistol, lifeTime));

void BulletPistol::SetOnStart(Vector2 pos, Vector2 direction) {
  transform()->SetPositionAndAngle({pos.x, pos.y, transform()->position().z},
                                   std::atan2(direction.y, direction.x) * Mathf::Rad2Deg);
  // Clears motion left from an earlier flight, which would otherwise add to the steps Update
  // makes.
  if (Rigidbody2D* rb = GetComponent<Rigidbody2D>()) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  shooted = true;
  age_ = 0;
}

void BulletPistol::Update() {
  if (!shooted) return;
  const float dt = Time::deltaTime();
  Transform* t = transform();
  const Vector2 step = t->right() * (moveSpeed * dt);
  const Vector3 p = t->position();
  t->SetPosition({p.x + step.x, p.y + step.y, p.z});
  // A bullet that meets no platform area (an arena without one) would hold its pool entry for good.
  age_ += dt;
  // A lifeTime of zero or less turns the age limit off; at the defaults a bullet covers about 30 *
  // 4 = 120 units.
  if (lifeTime > 0 && age_ > lifeTime) gameObject()->SetActive(false);
}

void BulletPistol::OnDisable() { shooted = false; }

void BulletPistol::OnTriggerEnter2D(Collider2D* other) {
  if (other && other->gameObject()->CompareTag("platform")) gameObject()->SetActive(false);
}

}  // namespace game
