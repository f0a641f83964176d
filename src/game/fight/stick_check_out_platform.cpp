/*
 * Finds the weapon above this trigger in Start, then clears its unIgnore flag, which SetupStick
 * raises at each pickup, when a platform leaves the trigger.
 */
#include "game/fight/stick_check_out_platform.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/fight/stick_weapon_script.h"

namespace game {

ENGINE_COMPONENT(StickCheckOutPlatform);

void StickCheckOutPlatform::Start() { stick = GetComponentInParent<StickWeaponScript>(); }

void StickCheckOutPlatform::OnTriggerExit2D(engine::Collider2D* other) {
  if (stick && stick->unIgnore && other && other->CompareTag("platform")) stick->unIgnore = false;
}

}  // namespace game
