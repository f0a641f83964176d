/*
 * Releases pooled enemies one call at a time and declares the win when none remain. Awake builds
 * the pool while blocked, and Start begins the unblocking, so earlier calls to _GetEnemy do
 * nothing.
 */
#include "game/flow/viking_spawn_enemy.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/enemies_manager.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(VikingSpawnEnemy, ENGINE_FIELD(VikingSpawnEnemy, enemies),
                 ENGINE_FIELD_IN(VikingSpawnEnemy, maxEnemy, 0, EnemySpawner::kMaxPool),
                 ENGINE_FIELD(VikingSpawnEnemy, posSpawn));

void VikingSpawnEnemy::Awake() {
  count = 0;
  if (!Instance_) Instance_ = this;
  blocked = true;
  PreparePool(/*setUpLimbs=*/false);
  numberEnemyTime = 1;
}

void VikingSpawnEnemy::Start() { StartUnblocking(); }

void VikingSpawnEnemy::_GetEnemy(Vector3 pos) {
  if (blocked) return;
  if (count < static_cast<int>(transEnemy.size())) {
    Release(pos);
    return;
  }
  // Used up: this moment the roster is empty for good.
  if (session().battle.lose || session().battle.win) return;
  // Set before delayOnWin, so that a later call stops at the check above and does not start the
  // win again.
  session().battle.win = true;
  if (EnemiesManager::Instance) EnemiesManager::Instance->delayOnWin();
}

}  // namespace game
