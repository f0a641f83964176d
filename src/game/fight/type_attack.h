// TypeAttack: the kind of blow a striking body (attack limb, weapon, spikes, bullet) deals.
// The value's name is the attack word of the floating hit text.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

enum TYPE_ATTACK : int {
  KICK = 0,
  PUNCH,
  STICK,
  SWORD,
  DAGGER,
  BATON,
  GLOVES,
  NUNCHAKU,
  SPIKES,
  PISTOL,
  BULLET,
  MAC10,
  AXE,
  BUTT,
  bounce = 14
};

// "KICK", "PUNCH", ... "bounce"; "?" for a value outside the list.
const std::string& TypeAttackName(TYPE_ATTACK type);

class TypeAttack : public engine::Component {
 public:
  TYPE_ATTACK typeAttack = KICK;  // scene
};

}  // namespace game
