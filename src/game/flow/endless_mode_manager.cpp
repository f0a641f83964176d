#include "game/flow/endless_mode_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "game/fight/fight_events.h"
#include "game/flow/gui_screen_space.h"
#include "game/flow/listen_order.h"
#include "game/show/camera_script.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(EndlessModeManager, ENGINE_FIELD(EndlessModeManager, enemies),
                 ENGINE_FIELD_IN(EndlessModeManager, maxEnemy, 0, EnemySpawner::kMaxPool),
                 ENGINE_FIELD(EndlessModeManager, posSpawn));

EndlessModeManager::EndlessModeManager()
    : onGone_(
          EventChannel<EndlessEnemyGone>::Subscribe<&EndlessModeManager::OnEnemyGone>(listen_order::kEndless, this)) {}

void EndlessModeManager::OnEnemyGone(const EndlessEnemyGone&) {
  if (Instance_.get() != this) return;
  Vector3 playerPos;
  if (CameraScript::Instance && CameraScript::Instance->player) playerPos = CameraScript::Instance->player->position();
  _GetEnemy(playerPos);
}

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
  // The record is kept as it is beaten, not only by the end panel: a run left by pause and
  // MENU, a restart or a closed window keeps it too.
  if (count > PlayerPrefs::GetInt(keys::BestKill)) {
    PlayerPrefs::SetInt(keys::BestKill, count);
    PlayerPrefs::Save();
  }
}

}  // namespace game
