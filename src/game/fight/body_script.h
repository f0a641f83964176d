// BodyScript: a body that pushes itself when it starts touching a body with a given tag.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class BodyScript : public engine::Component {
 public:
  engine::Handle<engine::Rigidbody2D> rg2d;  // its own body, found when the scene starts
  std::string nameTag;                       // scene: the tag that triggers the push
  float power = 0;                           // scene: push force

  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
