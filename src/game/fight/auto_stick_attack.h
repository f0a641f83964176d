// AutoStickAttack: a trigger area on a weapon that swings the weapon at an opponent's trigger
// area when one enters it. A weapon last held by the player swings at "SLOWTRIGGER" areas,
// any other weapon (held or lying) at "SLOW_PLAYER" areas.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class StickWeaponScript;

class AutoStickAttack : public engine::Component {
 public:
  engine::Handle<StickWeaponScript> stick;
  std::string tagg;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
