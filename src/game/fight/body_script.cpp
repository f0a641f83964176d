/*
 * Pushes this object's own body when it hits something tagged nameTag.
 */
#include "game/fight/body_script.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(BodyScript, ENGINE_FIELD(BodyScript, nameTag), ENGINE_FIELD(BodyScript, power));

void BodyScript::Start() { rg2d = GetComponent<Rigidbody2D>(); }

void BodyScript::OnCollisionEnter2D(const Collision2D& collision) {
  if (!rg2d || !collision.gameObject || !collision.gameObject->CompareTag(nameTag)) return;
  if (collision.contactCount < 1) return;
  const Vector2 otherPosition = collision.gameObject->transform()->position();
  // Points from the first contact towards the other object's position, so the push goes into it.
  // Normalizing leaves the strength to power: offset (3, 4) with power 10 gives (6, 8).
  const Vector2 direction = otherPosition - collision.contacts[0].point;
  rg2d->AddForce(direction.normalized() * power);
}

}  // namespace game
