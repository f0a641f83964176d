// EnemyMovement: the steering of a computer-controlled fighter. Its behaviour comes with the
// enemy AI; until then it only takes the calls the movement code makes into it.
#pragma once

#include "engine/core/component.h"

namespace game {

class EnemyMovement : public engine::Component {
 public:
  // Turns the circling the other way (after an ally-separation push). Virtual so that
  // tests can record it.
  virtual void switchDirection();
};

}  // namespace game
