#include "game/fight/fight_registration.h"

#include "engine/core/component_registry.h"

namespace game {

// Each type's fields are declared beside its class (ENGINE_COMPONENT in its .cpp).
void RegisterFightComponents(engine::ComponentRegistry& registry) {
  // auto_check_out.cpp
  ENGINE_ADD_COMPONENT(registry, AutoCheckOut);
  // auto_stick_attack.cpp
  ENGINE_ADD_COMPONENT(registry, AutoStickAttack);
  // blade_motion.cpp
  ENGINE_ADD_COMPONENT(registry, BladeMotion);
  // body_script.cpp
  ENGINE_ADD_COMPONENT(registry, BodyScript);
  // bullet_pistol.cpp
  ENGINE_ADD_COMPONENT(registry, BulletPistol);
  // bullet_pooling_manager.cpp
  ENGINE_ADD_COMPONENT(registry, BulletPoolingManager);
  // enemy_movement.cpp
  ENGINE_ADD_COMPONENT(registry, EnemyMovement);
  // fighter_look.cpp
  ENGINE_ADD_COMPONENT(registry, FighterLook);
  // fix_leg_contact.cpp
  ENGINE_ADD_COMPONENT(registry, FixLegContact);
  // health_script.cpp
  ENGINE_ADD_COMPONENT(registry, HealthScript);
  // movement_script.cpp
  ENGINE_ADD_COMPONENT(registry, MovementScript);
  // pick_up_weapon.cpp
  ENGINE_ADD_COMPONENT(registry, PickUpWeapon);
  // pistol_weapon_script.cpp
  ENGINE_ADD_COMPONENT(registry, PistolWeaponScript);
  // player_movement.cpp
  ENGINE_ADD_COMPONENT(registry, PlayerMovement);
  ENGINE_ADD_COMPONENT(registry, PlayerNumberTwoMovement);
  // saw_blade_script.cpp
  ENGINE_ADD_COMPONENT(registry, SawBladeScript);
  // setup_script.cpp
  ENGINE_ADD_COMPONENT(registry, SetupScript);
  // stick_check_out_platform.cpp
  ENGINE_ADD_COMPONENT(registry, StickCheckOutPlatform);
  // stick_weapon_script.cpp
  ENGINE_ADD_COMPONENT(registry, StickWeaponScript);
  // swap_color_on_hit.cpp
  ENGINE_ADD_COMPONENT(registry, SwapColorOnHit);
  // type_attack.cpp
  ENGINE_ADD_COMPONENT(registry, TypeAttack);
}

}  // namespace game
