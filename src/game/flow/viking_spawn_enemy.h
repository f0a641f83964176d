// VikingSpawnEnemy: the gradual spawner of campaign levels whose roster spawns smoothly.
// Whenever the roster has no living enemy left it releases the next pooled enemy; once the
// pool is used up, the next such moment wins the level (unless the player has lost).
#pragma once

#include "engine/core/math.h"
#include "game/flow/enemy_spawner.h"

namespace game {

class VikingSpawnEnemy : public EnemySpawner {
 public:
  static inline engine::Handle<VikingSpawnEnemy> Instance_;

  virtual void _GetEnemy(engine::Vector3 pos);

  void Awake() override;
  void Start() override;
};

}  // namespace game
