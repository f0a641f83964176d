#include "game/flow/endless_mode_manager.h"

#include "game/state/session.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/gui_screen_space.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(EndlessModeManager, RAGBRAWL_FIELD(EndlessModeManager, enemies),
                   RAGBRAWL_FIELD_IN(EndlessModeManager, maxEnemy, 0, EnemySpawner::kMaxPool),
                   RAGBRAWL_FIELD(EndlessModeManager, posSpawn));

void EndlessModeManager::Awake() { blocked = true; }

void EndlessModeManager::Start() {
  count = 0;
  if (!Instance_) Instance_ = this;
  PreparePool(/*setUpLimbs=*/true);
  numberEnemyTime = 1;
  StartUnblocking();
}

void EndlessModeManager::_GetEnemy(Vector3 pos) {
  // Once the player has fallen the run is over: a death at the same moment brings no one in,
  // so the kill count stays the one the end panel recorded.
  if (blocked || session().battle.lose) return;
  if (count >= static_cast<int>(transEnemy.size())) AddToPool(/*setUpLimbs=*/true);
  Release(pos);
  if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->setTextTime(count);
}

}  // namespace game
