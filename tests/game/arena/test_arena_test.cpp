// The test arena as the game loads it: the roster counts its enemies and the kill-all
// booster's path wins the battle and stores the kill coins.
#include <gtest/gtest.h>

#include "../support/battle_fixture.h"
#include "engine/data/data_text.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/setup_script.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/gui_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

using testing::RecordingFlow;

class TestArenaTest : public testing::BattleTest {
 protected:
  // The enemies stand where they are (for tests of the rigs themselves).
  void HoldEnemies() {
    for (EnemyMovement* ai : FindObjectsOfType<EnemyMovement>()) ai->SetEnabled(false);
  }

  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_EQ(UseShippedAssets(), "");
    ASSERT_TRUE(SceneManager::LoadSceneNow("TestArena"));
  }
};

TEST_F(TestArenaTest, LoadsWithAPlayerAndThreeEnemiesStandingOnTheFloor) {
  HoldEnemies();
  Frames(120);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "TestArena");
  ASSERT_NE(GameObject::FindWithTag("Player"), nullptr);
  const auto enemies = GameObject::FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(enemies.size(), 3u);
  ASSERT_TRUE(EnemiesManager::Instance);
  EXPECT_EQ(EnemiesManager::Instance->numTotalEnemy, 3);
  for (GameObject* e : enemies) {
    const Vector3 p = e->transform()->position();
    EXPECT_GT(p.y, -8) << e->name << " fell through the floor";
    EXPECT_LT(p.y, -4) << e->name << " is not standing";
  }
}

// Each enemy steers itself at the player's fighter: after a few seconds the nearest of them is
// much closer than any was at the start.
TEST_F(TestArenaTest, EnemiesComeAtThePlayer) {
  GameObject* player = GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto nearest = [&] {
    float best = 1e9f;
    for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy"))
      best = std::min(best, Vector2::Distance(e->transform()->position(), player->transform()->position()));
    return best;
  };
  Frames(1);
  const float atStart = nearest();
  EXPECT_EQ(FindObjectsOfType<EnemyMovement>().size(), 3u);
  Frames(180);
  EXPECT_LT(nearest(), atStart / 2);
}

// Every solid shape of a fighter is on its limb layer, the head's too: the layer pairs that keep
// a side's own blades off it, and the revive's switch of the player's layer, reach all of it.
TEST_F(TestArenaTest, EveryShapeOfAFighterIsOnItsLimbLayer) {
  Frames(1);
  int fighters = 0;
  for (SetupScript* setup : FindObjectsOfType<SetupScript>()) {
    ++fighters;
    const int layer = LayerMask::NameToLayer(setup->fix_nameOfLayer);
    ASSERT_GE(layer, 0) << setup->gameObject()->name;
    int shapes = 0;
    for (Collider2D* shape : setup->GetComponentsInChildren<Collider2D>(true)) {
      if (shape->isTrigger()) continue;
      ++shapes;
      EXPECT_EQ(shape->gameObject()->layer(), layer) << setup->gameObject()->name << " / " << shape->gameObject()->name;
    }
    EXPECT_GT(shapes, 10) << setup->gameObject()->name;
  }
  EXPECT_EQ(fighters, 4);
}

TEST_F(TestArenaTest, KillingEveryEnemyWinsAndStoresSixtyCoins) {
  auto* flow = world->CreateGameObject("flow")->AddComponent<RecordingFlow>();
  GUIManager::Instance = flow;
  Frames(2);
  const float at = Time::realtimeSinceStartup();
  EnemiesManager::Instance->deleteAllEnemy();
  EXPECT_TRUE(session().battle.win);
  RunFor(1.1f);
  EXPECT_EQ(flow->completes, 1);
  EXPECT_NEAR(flow->completedAt - at, 1.0f, 1 / 60.f + 1e-3);
  std::vector<DataError> errors;
  const auto saved = ParseDataText(::engine::testing::ReadFile(PlayerPrefs::filePath()), "prefs.json", errors);
  ASSERT_TRUE(saved) << "the saved preferences parse";
  const DataValue* ints = saved->Find("ints");
  const DataValue* coin = ints ? ints->Find("COIN") : nullptr;
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->asInt(), 60) << "10 + 20 + 30 on top of an empty store";
}

}  // namespace
}  // namespace game
