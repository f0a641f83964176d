// SetupScript: one fighter's configuration, set in the scene; read by its limbs and health.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class SetupScript : public engine::Component {
 public:
  engine::Color colorNormal{1, 1, 1, 1};    // the limbs' normal tint
  engine::Color colorHit{1, 0, 0, 1};       // first flash phase; also tints the damage overlay
  engine::Color coloHitA{1, 1, 1, 1};       // second flash phase
  std::string nameLayer_body = "Enemy";     // "Player" for the player's fighter
  float timedelay = 0.1f;                   // flash timing, real seconds
  std::string fix_nameOfLayer = "Default";  // physics layer of every limb
  bool autoAttack = false;                  // attack limbs swing by themselves
  float ratioAttack = 100;                  // percent chance of each automatic swing
};

}  // namespace game
