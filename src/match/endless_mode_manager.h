// EndlessModeManager: the endless arena's spawner and kill count.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class EndlessModeManager : public engine::Component {
 public:
  static inline engine::Handle<EndlessModeManager> Instance_;
  int count = 0;  // kills of this run
  // Brings in a replacement enemy, away from the player's position.
  virtual void _GetEnemy(engine::Vector3 playerPosition);
};

// VikingSpawnEnemy: the gradual spawner of campaign levels whose enemies keep arriving.
class VikingSpawnEnemy : public engine::Component {
 public:
  static inline engine::Handle<VikingSpawnEnemy> Instance;
  virtual void _GetEnemy(engine::Vector3 playerPosition);
};

}  // namespace game
