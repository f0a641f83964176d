// EndlessModeManager: the endless arena's spawner. Each enemy death there is answered, 1 s of
// real time later, by one new enemy at the spawn point farthest from the player; the number
// released so far is the kill count the HUD shows and the best-kill record keeps.
#pragma once

#include "engine/core/math.h"
#include "game/fight/event_channel.h"
#include "game/flow/enemy_spawner.h"

namespace game {

struct EndlessEnemyGone;

class EndlessModeManager : public EnemySpawner {
 public:
  static inline engine::Handle<EndlessModeManager> Instance_;

  // Brings in the next enemy, away from the player's position. Past the end of the pool it
  // copies one more: the arena never runs dry while the player lives. Nothing once the player
  // has lost.
  virtual void _GetEnemy(engine::Vector3 pos);

  EndlessModeManager();
  void Awake() override;
  void Start() override;

 private:
  // The Instance answers an enemy's death with the next one, away from the camera's player.
  void OnEnemyGone(const EndlessEnemyGone& gone);
  EventSubscription onGone_;
};

}  // namespace game
