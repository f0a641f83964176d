/*
 * Builds a pool of hidden enemies and lets them out in order. AddToPool fills two parallel lists,
 * so a copy and its CenterPoint share an index. Release shows entry count and then advances it,
 * which makes count both the number released and the next index. The caller must keep count below
 * the pool's size, as EndlessModeManager does by adding an entry first.
 */
#include "game/flow/enemy_spawner.h"

#include <limits>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/show/camera_script.h"

namespace game {

using namespace engine;

int EnemySpawner::randomIndex(int max) { return Random::Range(0, max); }

Vector3 EnemySpawner::positionSpwan(Vector3 posPlayer) {
  // Below any real distance, so a spawn point right on the player still counts; a negative value
  // after the loop means no point was usable.
  float farthest = -1;
  indexMax = 0;
  for (size_t i = 0; i < posSpawn.size(); ++i) {
    if (!posSpawn[i]) continue;
    const float d = Vector3::Distance(posPlayer, posSpawn[i]->position());
    if (d > farthest) {
      farthest = d;
      indexMax = static_cast<int>(i);
    }
  }
  if (farthest < 0) {
    Debug::LogError(gameObject()->name + ": no spawn point (posSpawn) to bring an enemy in at");
    return {};
  }
  return posSpawn[indexMax]->position();
}

void EnemySpawner::PreparePool(bool setUpLimbs) {
  transEnemy.clear();
  pooled_.clear();
  transEnemy.reserve(maxEnemy);
  pooled_.reserve(maxEnemy);
  released_.reserve(1);
  for (int i = 0; i < maxEnemy; ++i) AddToPool(setUpLimbs);
}

void EnemySpawner::AddToPool(bool setUpLimbs) {
  GameObject* kind = enemies.empty() ? nullptr : enemies[randomIndex(static_cast<int>(enemies.size()))].get();
  if (!kind) {
    Debug::LogError(gameObject()->name + ": no enemy template to copy (enemies is empty or names a missing prefab)");
    // Empty entries keep the two lists in step and let the pool grow even when nothing could be
    // copied.
    transEnemy.emplace_back();
    pooled_.emplace_back();
    return;
  }
  GameObject* copy = Instantiate(kind);
  Transform* centre = copy->transform()->Find("CenterPoint");
  if (!centre) Debug::LogError(gameObject()->name + ": the enemy \"" + kind->name + "\" has no child \"CenterPoint\"");
  transEnemy.emplace_back(centre);
  pooled_.emplace_back(copy);
  // Set up by hand here, because the copy is hidden below before it has had a frame of its own.
  if (auto* ai = copy->GetComponent<EnemyMovement>()) ai->Start();
  if (setUpLimbs) {
    for (SwapColorOnHit* limb : copy->GetComponentsInChildren<SwapColorOnHit>(true)) {
      limb->offCalls();
      limb->Start();
    }
  }
  copy->SetActive(false);
}

GameObject* EnemySpawner::PooledEnemy(int i) const {
  if (i < 0 || i >= static_cast<int>(pooled_.size())) return nullptr;
  if (Transform* centre = transEnemy[i]; centre && centre->parent()) return centre->parent()->gameObject();
  return pooled_[i];
}

void EnemySpawner::Release(Vector3 pos) {
  GameObject* enemy = PooledEnemy(count);
  released_.clear();
  // Read before count moves on, so that the camera's entry and the enemy shown are the same one.
  released_.push_back(transEnemy[count]);
  ++count;
  if (!enemy) return;  // its template was missing: nothing to show
  // Placed while still hidden, so it never shows at the spot where it was copied.
  enemy->transform()->SetPosition(positionSpwan(pos));
  enemy->SetActive(true);
  // The camera now frames the player and this one enemy.
  if (CameraScript::Instance) CameraScript::Instance->addNewEnemies(numberEnemyTime, released_);
}

void EnemySpawner::StartUnblocking() { StartCoroutine(unblock()); }

Coroutine EnemySpawner::unblock() {
  co_await WaitForSecondsRealtime{kBlockedSeconds};
  blocked = false;
}

}  // namespace game
