// StickWeaponScript: a melee weapon body. The limb code reads its flags (held, holder's side,
// block window) and calls its recoil and block window; the weapon's own behaviour comes with
// the weapons subsystem.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class StickWeaponScript : public engine::Component {
 public:
  bool used = false;       // held by a hand
  bool ofPlayer = false;   // the current (or last) holder is the player's fighter
  bool blockdame = false;  // block window open: the weapon deals no damage
  bool unIgnore = false;   // set when picked up; the platform check clears it (weapons fill in the rest)

  // Recoil after striking a limb, away from the limb. Virtual so that tests can record it.
  virtual void addFoce_(engine::Vector2 direction);
  // Opens or extends the weapon's block window.
  virtual void resetBlockDame();
};

}  // namespace game
