#include "game/flow/enemies_manager.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/fight/fight_events.h"
#include "game/fight/health_script.h"
#include "game/fight/player_movement.h"
#include "game/flow/gui_manager.h"
#include "game/flow/gui_screen_space.h"
#include "game/flow/listen_order.h"
#include "game/flow/viking_spawn_enemy.h"
#include "game/show/text_coin_manager.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(EnemiesManager, ENGINE_FIELD(EnemiesManager, SpawnSmooth));

namespace {
std::vector<Handle<GameObject>> FindEnemies() {
  std::vector<Handle<GameObject>> out;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) out.emplace_back(go);
  return out;
}
}  // namespace

EnemiesManager::EnemiesManager()
    : onKilled_(EventChannel<EnemyKilled>::Subscribe<&EnemiesManager::OnEnemyKilled>(listen_order::kRoster, this)) {}

void EnemiesManager::OnEnemyKilled(const EnemyKilled& kill) {
  if (Instance.get() == this) removeEnemy_(kill.position);
}

void EnemiesManager::OnEnable() {
  Instance = this;
  current = this;
}

void EnemiesManager::Awake() {
  enemies = FindEnemies();
  coinTemp = 0;
  // The roster pays into the cached balance; start it from the stored one so a battle opened
  // without the menu (or after a reward stored directly) never writes back a stale balance.
  session().wallet.GetCoin();
}

void EnemiesManager::Start() {
  // Read here, not on waking: a scene's roster wakes before its level flow, which writes the mode.
  endlessMode = session().endless();
  modeSolo = session().twoPlayer();
  findeEnemies();
  numTotalEnemy = static_cast<int>(enemies.size());
}

void EnemiesManager::findeEnemies() { emiesFindNew = FindEnemies(); }

void EnemiesManager::removeEnemy_(float x, float y, float z) {
  if (endlessMode) return;
  ++kills;
  --numTotalEnemy;
  if (numTotalEnemy <= 0) {
    if (SpawnSmooth) {
      Vector3 playerPos;
      if (PlayerMovement::Instance) playerPos = PlayerMovement::Instance->transform()->position();
      if (VikingSpawnEnemy::Instance_) VikingSpawnEnemy::Instance_->_GetEnemy(playerPos);
    } else if (!session().battle.lose && !session().battle.win) {
      // Deaths beyond the count (an enemy shown after the roster counted) win only once.
      session().battle.win = true;
      delayOnWin();
    }
  }
  if (coinTemp <= 20) coinTemp += 10;
  session().wallet.coin = CoinManager::SaturatingAdd(session().wallet.coin, coinTemp);
  if (TextCoinManager::Instance) TextCoinManager::Instance->playEffect({x, y, z}, std::to_string(coinTemp));
  if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->setCoin(session().wallet.coin);
  session().wallet.UpCoin();
}

bool EnemiesManager::killAllEnemy() const { return session().battle.win; }

void EnemiesManager::deleteAllEnemy() {
  findeEnemies();
  for (auto& enemy : emiesFindNew) {
    if (!enemy) continue;
    hp = enemy->GetComponent<HealthScript>();
    if (hp && !hp->deathed) hp->death();
  }
}

void EnemiesManager::delayOnWin() { StartCoroutine(winSequence()); }

Coroutine EnemiesManager::winSequence() {
  GUIScreenSpace* hud = GUIScreenSpace::Instance;
  if (hud) {
    if (hud->btnPause) hud->btnPause->SetActive(false);
    if (modeSolo) hud->setTextSoloMode("2");
    else if (GUIManager::Instance && GUIManager::Instance->endMode)
      hud->setTextOnWin_Lose(session().campaign.nameUI + "\r\nCompleted!");
    else hud->setTextOnWin_Lose("WIN!");
  }
  co_await engine::WaitForSecondsRealtime{1.f};
  if (GUIManager::Instance) GUIManager::Instance->OnCompleted();
}

}  // namespace game
