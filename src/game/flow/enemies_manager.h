// EnemiesManager: the battle's roster. Counts the enemies, pays kill coins, declares the
// win at the last enemy and kills every remaining enemy on demand (the kill booster).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/fight/enemy_roster.h"
#include "game/fight/event_channel.h"

namespace engine {
class GameObject;
}

namespace game {

class HealthScript;
struct EnemyKilled;

class EnemiesManager : public EnemyRoster {
 public:
  static inline engine::Handle<EnemiesManager> Instance;
  int numTotalEnemy = 0;
  bool endlessMode = false;
  bool modeSolo = false;
  bool SpawnSmooth = false;  // scene: enemies keep arriving from the gradual spawner
  int coinTemp = 0;
  int kills = 0;  // enemy deaths reported in this battle
  engine::Handle<HealthScript> hp;
  std::vector<engine::Handle<engine::GameObject>> emiesFindNew;

  void findeEnemies();
  // A campaign enemy died at this world position.
  void removeEnemy_(float x, float y, float z);
  void removeEnemy_(engine::Vector3 p) { removeEnemy_(p.x, p.y, p.z); }
  bool killAllEnemy() const;
  void deleteAllEnemy();
  void delayOnWin();

  EnemiesManager();
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  // The Instance counts the fight's campaign kills.
  void OnEnemyKilled(const EnemyKilled& kill);
  EventSubscription onKilled_;

  engine::Coroutine winSequence();
};

}  // namespace game
