// StickCheckOutPlatform: a trigger area on a weapon that notices the weapon leaving a
// platform, so the weapon collides with platforms again.
#pragma once

#include "engine/core/component.h"

namespace game {

class StickWeaponScript;

class StickCheckOutPlatform : public engine::Component {
 public:
  engine::Handle<StickWeaponScript> stick;  // the weapon, found upwards when the scene starts

  void Start() override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace game
