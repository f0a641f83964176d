// FighterLook: on the player's fighter, dresses it in the look chosen in the wardrobe: the
// colour set becomes the limbs' normal tint, and one of the accessory objects (drawn on the
// head or torso, hidden in the prefab) is shown.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

class FighterLook : public engine::Component {
 public:
  std::vector<engine::Color> colours;                           // prefab: by colour set
  std::vector<engine::Handle<engine::GameObject>> accessories;  // prefab: by accessory

  // Before the limbs' Start reads the setup's colour.
  void Awake() override;
};

}  // namespace game
