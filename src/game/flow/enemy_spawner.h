// EnemySpawner: what the endless arena's spawner and the campaign's gradual spawner share.
// A pool of enemies copied from the scene's templates while the scene is built, released one
// at a time at the spawn point farthest from the player; requests are refused for the first
// second of real time after the scene starts.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class EnemySpawner : public engine::Component {
 public:
  static constexpr float kBlockedSeconds = 1.f;  // real time after the scene starts
  // The most enemies a scene may ask to copy up front: each is a whole ragdoll, so a typing
  // error of a million held the first frame for minutes (a negative one threw). The pool
  // still grows past it when an endless run needs more.
  static constexpr int kMaxPool = 100;

  std::vector<engine::Handle<engine::GameObject>> enemies;    // scene: the templates
  int maxEnemy = 0;                                           // scene: pool size
  std::vector<engine::Handle<engine::Transform>> transEnemy;  // each pooled enemy's "CenterPoint"
  int count = 0;                                              // enemies released so far
  int numberEnemyTime = 1;
  std::vector<engine::Handle<engine::Transform>> posSpawn;  // scene: spawn points
  bool blocked = true;
  int indexMax = 0;

  // The position of the spawn point farthest from posPlayer (the first of equals); the
  // origin, with an error, when the scene gave none.
  engine::Vector3 positionSpwan(engine::Vector3 posPlayer);
  // A uniformly random integer in [0, max).
  static int randomIndex(int max);

  // The pooled enemy that entry i releases (the entry's parent), or null once it is gone.
  engine::GameObject* PooledEnemy(int i) const;

 protected:
  // Copies maxEnemy enemies into the pool, each set up and then hidden.
  void PreparePool(bool setUpLimbs);
  // Copies one more enemy into the pool.
  void AddToPool(bool setUpLimbs);
  // Shows entry `count` at the spawn point farthest from pos and hands it to the camera.
  void Release(engine::Vector3 pos);
  void StartUnblocking();

 private:
  engine::Coroutine unblock();
  std::vector<engine::Handle<engine::GameObject>> pooled_;   // the copies, by entry
  std::vector<engine::Handle<engine::Transform>> released_;  // reused for the camera's list
};

}  // namespace game
