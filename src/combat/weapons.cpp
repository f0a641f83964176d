// The weapons and their pickup; their behaviour comes with the weapons subsystem. Until then
// a held weapon neither recoils nor drops.
#include "combat/pick_up_weapon.h"
#include "combat/stick_weapon_script.h"

namespace game {

void StickWeaponScript::addFoce_(engine::Vector2) {}
void StickWeaponScript::resetBlockDame() {}
void PickUpWeapon::_freeWeapon() {}

}  // namespace game
