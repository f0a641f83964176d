/*
 * Turns a trigger entry into a swing of the weapon found above this object, unless that weapon is
 * already marked as attacked.
 */
#include "game/fight/auto_stick_attack.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "game/fight/stick_weapon_script.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(AutoStickAttack);

void AutoStickAttack::Start() {
  stick = GetComponentInParent<StickWeaponScript>();
  if (!stick) Debug::LogError("AutoStickAttack on \"" + gameObject()->name + "\": no StickWeaponScript above it");
}

void AutoStickAttack::OnTriggerEnter2D(Collider2D* other) {
  if (!stick || !other || stick->attacked) return;
  // Chosen anew on each entry, since the weapon's side can change between entries.
  tagg = stick->ofPlayer ? "SLOWTRIGGER" : "SLOW_PLAYER";
  if (!other->gameObject()->CompareTag(tagg)) return;
  const Vector2 at = transform()->position();
  // The direction is not normalized: from (1, 2) to an area at (4, 2) it is (3, 0).
  stick->attack_Stick(Vector2(other->transform()->position()) - at, at);
}

}  // namespace game
