// PickUpWeapon: a hand's weapon pickup. The limb code reads whether it holds a weapon and
// drops it at death; the pickup's own behaviour comes with the weapons subsystem.
#pragma once

#include "engine/core/component.h"

namespace game {

class StickWeaponScript;

class PickUpWeapon : public engine::Component {
 public:
  bool picked = false;  // the hand holds, or has just held, a weapon
  engine::Handle<StickWeaponScript> stickWeapon;

  // Drops the held weapon. Virtual so that tests can record it.
  virtual void _freeWeapon();
};

}  // namespace game
