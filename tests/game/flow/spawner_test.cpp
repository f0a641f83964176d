// The two spawners: the pool built from the game's own enemy prefabs, the farthest spawn point,
// the blocked first second, the endless arena's replacements and the smooth-spawning level's
// releases and win.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../../engine/data/data_build.h"
#include "../support/battle_fixture.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/resources.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/flow/endless_mode_manager.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/viking_spawn_enemy.h"
#include "game/show/camera_script.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

using testing::RecordingFlow;

// Checks how the two spawners build a pool of hidden enemies and release them one request at a
// time. A test makes the player and then a spawner, runs frames so that the pool is built and the
// blocked first second passes, then calls _GetEnemy or kills a fighter and reads count, the active
// enemies and their positions. The player has to exist before those frames, because the pooled AI
// is expected to have its target by the end of them. SmoothLevelTest adds a roster and a recording
// flow, so that one death leads to the next release and the last one to the win. The spawners
// register in static handles that are cleared on both sides of each test.
class SpawnerTest : public testing::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Has to come before MakeSpawner, which loads the enemy prefab by name; an empty string means
    // success.
    ASSERT_EQ(UseShippedAssets(), "");
    EndlessModeManager::Instance_ = nullptr;
    VikingSpawnEnemy::Instance_ = nullptr;
  }
  void TearDown() override {
    EndlessModeManager::Instance_ = nullptr;
    VikingSpawnEnemy::Instance_ = nullptr;
    GUIManager::Instance = nullptr;
    BattleTest::TearDown();
  }

  // Spawn points at these positions, in this order.
  std::vector<Handle<Transform>> SpawnPoints(const std::vector<Vector2>& at) {
    // The order matters to callers: indexMax is an index into this list, and a tie goes to the
    // earlier point.
    std::vector<Handle<Transform>> points;
    for (size_t i = 0; i < at.size(); ++i) {
      Transform* t = world->CreateGameObject("Spawn" + std::to_string(i))->transform();
      t->SetPosition(at[i]);
      points.emplace_back(t);
    }
    return points;
  }

  // A spawner of `pool` enemies copied from `prefab`, with spawn points left and right.
  template <class Spawner>
  Spawner* MakeSpawner(int pool, const char* prefab = "FighterEndless") {
    // The text typeid gives differs between compilers, so tests that look for the object's name in
    // the log create their own "Spawner" instead.
    GameObject* go = world->CreateGameObject(std::string(typeid(Spawner).name()));
    World::ConstructionScope scope(*world);
    auto* s = go->AddComponent<Spawner>();
    // The template, pool size and spawn points are set inside the scope, before the caller runs
    // the frames that build the pool from them.
    s->enemies.emplace_back(Resources::LoadPrefab(prefab));
    s->maxEnemy = pool;
    s->posSpawn = SpawnPoints({{-20, -6}, {20, -6}});
    return s;
  }

  // The default spot is 2 units from MakeSpawner's left point (x -20) and 38 from its right one (x
  // 20), so a request made from there is served on the right, at index 1.
  HealthScript* MakePlayer(Vector2 at = {-18, -6}) {
    HealthScript* p = MakeFighter("Player", "Player", 100);
    p->transform()->SetPosition(at);
    return p;
  }

  // Walks transEnemy at its current size rather than maxEnemy, because the endless spawner can go
  // past its pool. Slots without an enemy are skipped, and each active one adds 1.
  static int Shown(const EnemySpawner& s) {
    int shown = 0;
    for (int i = 0; i < static_cast<int>(s.transEnemy.size()); ++i)
      if (GameObject* e = s.PooledEnemy(i)) shown += e->activeSelf();
    return shown;
  }
};

// ---- the farthest spawn point ----

struct FarthestCase {
  const char* name;
  std::vector<Vector2> points;
  Vector2 player;
  int index;
};
// The test framework prints a parameter through this operator, so a failing case is reported by
// its name.
std::ostream& operator<<(std::ostream& os, const FarthestCase& c) { return os << c.name; }

class FarthestSpawn : public SpawnerTest, public ::testing::WithParamInterface<FarthestCase> {};

TEST_P(FarthestSpawn, PicksTheFirstStrictlyFarthest) {
  const FarthestCase& c = GetParam();
  auto* s = world->CreateGameObject("spawner")->AddComponent<EndlessModeManager>();
  s->posSpawn = SpawnPoints(c.points);
  // The call returns the point and also leaves its index in indexMax, so both are checked. It
  // needs just the spawn points: no pool and no frame.
  const Vector3 at = s->positionSpwan(c.player);
  EXPECT_EQ(s->indexMax, c.index);
  EXPECT_EQ(Vector2(at), c.points[c.index]);
}

// In equal_later_points_do_not_replace the distances are 5, 30 and 30: index 1 beats index 0, and
// index 2 merely ties, so 1 stays. In ceiling_counts_too the player is 2 from the first point and
// 26 from the second (10 across, 24 up), so height decides. In single_point the distance is 0 and
// index 0 must still come out.
INSTANTIATE_TEST_SUITE_P(
    ByLayout, FarthestSpawn,
    ::testing::Values(FarthestCase{"player_left_spawns_right", {{-20, 0}, {20, 0}}, {-15, 0}, 1},
                      FarthestCase{"player_right_spawns_left", {{-20, 0}, {20, 0}}, {15, 0}, 0},
                      FarthestCase{"equal_distance_takes_the_first", {{-20, 0}, {20, 0}, {0, 20}}, {0, 0}, 0},
                      FarthestCase{"equal_later_points_do_not_replace", {{0, 5}, {0, 30}, {30, 0}}, {0, 0}, 1},
                      FarthestCase{"ceiling_counts_too", {{-10, -10}, {0, 12}}, {-10, -12}, 1},
                      FarthestCase{"single_point", {{3, 4}}, {3, 4}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, NoSpawnPointIsAnErrorNotACrash) {
  auto* s = world->CreateGameObject("Spawner")->AddComponent<EndlessModeManager>();
  // With an empty list there is nothing to pick: the result is the zero vector, and the error
  // names both the object and the field to fill in.
  EXPECT_EQ(s->positionSpwan({1, 2}), Vector3());
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"Spawner", "posSpawn"}));
}

// ---- the pool ----

// A pool size a scene cannot mean (a million ragdolls up front, or fewer than none) is refused
// with the field's place; the shipped sizes build.
TEST_F(SpawnerTest, PoolSizesOutOfRangeAreRefusedByTheScene) {
  // An empty text means the size is accepted. 100 is the inclusive top of the range, and -1 is the
  // first value below it.
  const std::pair<int, std::string> cases[] = {
      {24, ""},
      {100, ""},
      {-1, "expected a number in 0..100, found -1"},
      {1000000, "expected a number in 0..100, found 1000000"},
  };
  for (const char* type : {"EndlessModeManager", "VikingSpawnEnemy"}) {
    for (const auto& [pool, error] : cases) {
      const std::string scene = std::string(R"({"objects": [{"name": "Spawner", "components": [{"type": ")") + type +
                                R"(", "fields": {"maxEnemy": )" + std::to_string(pool) + "}}]}]}";
      // A fresh world for each case keeps objects built by an accepted size away from the next
      // one.
      World built;
      const datatest::Built b = datatest::BuildSceneText(built, scene, true);
      if (error.empty()) {
        EXPECT_EQ(b.firstError(), "") << type << " " << pool;
      } else {
        // The scene has one object with one component, hence index 0 twice in the reported path.
        EXPECT_EQ(b.firstError(), "s.scene.json: /objects/0/components/0/fields/maxEnemy: " + error) << type;
        // A refused field stops the whole scene: no root object is left behind, half set up.
        EXPECT_TRUE(b.roots.empty()) << type << " " << pool;
      }
    }
  }
}

TEST_F(SpawnerTest, PoolCopiesTemplatesSetUpAndHidden) {
  MakePlayer();
  auto* s = MakeSpawner<EndlessModeManager>(3);
  Frames(1);
  ASSERT_EQ(s->transEnemy.size(), 3u);
  EXPECT_EQ(EndlessModeManager::Instance_.get(), s);
  EXPECT_EQ(s->count, 0);
  EXPECT_EQ(s->numberEnemyTime, 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(s->transEnemy[i]);
    // transEnemy holds a point inside each copy, not its root; PooledEnemy(i) leads from the slot
    // to the fighter object that is shown, hidden and tagged.
    EXPECT_EQ(s->transEnemy[i]->gameObject()->name, "CenterPoint");
    GameObject* enemy = s->PooledEnemy(i);
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_EQ(enemy->tag, "Enemy");
    auto* ai = enemy->GetComponent<EnemyMovement>();
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->callStart) << "the AI's start step ran while the pool was built";
    EXPECT_TRUE(ai->transPlayer);
    // The enemy is hidden, so the search has to include inactive objects; otherwise it could find
    // no limbs and the loop would check nothing.
    for (SwapColorOnHit* limb : enemy->GetComponentsInChildren<SwapColorOnHit>(true))
      EXPECT_TRUE(limb->callStart) << limb->gameObject()->name;
  }
  // The copies do carry the Enemy tag, as checked above; the search leaves them out because they
  // are inactive.
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty()) << "nothing pooled is in the fight yet";
}

TEST_F(SpawnerTest, MissingTemplateIsReportedAndReleasesNothing) {
  MakePlayer();
  GameObject* go = world->CreateGameObject("Spawner");
  VikingSpawnEnemy* s = nullptr;
  {
    World::ConstructionScope scope(*world);
    s = go->AddComponent<VikingSpawnEnemy>();
    s->maxEnemy = 2;
    s->posSpawn = SpawnPoints({{0, 0}});
  }
  // Goes past the blocked second, so the request reaches the empty pool instead of being dropped.
  // It is still counted, although there is no enemy to show.
  RunFor(1.1f);
  s->_GetEnemy({});
  EXPECT_EQ(s->count, 1);
  EXPECT_EQ(Shown(*s), 0);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"Spawner", "no enemy template"}));
}

// ---- the blocked first second ----

TEST_F(SpawnerTest, RequestsInTheFirstSecondAreDroppedLaterOnesServed) {
  MakePlayer();
  auto* s = MakeSpawner<EndlessModeManager>(2);
  Frames(1);
  // This request falls about 0.5 s in, inside the block; the 0.6 s further down brings the clock
  // to about 1.1 s, past it.
  RunFor(0.5f);
  s->_GetEnemy({-18, -6, 0});
  EXPECT_EQ(s->count, 0) << "dropped, not queued";
  EXPECT_EQ(Shown(*s), 0);
  RunFor(0.6f);
  EXPECT_FALSE(s->blocked);
  EXPECT_EQ(s->count, 0) << "the dropped request does not come back";
  s->_GetEnemy({-18, -6, 0});
  EXPECT_EQ(s->count, 1);
  EXPECT_EQ(Shown(*s), 1);
}

TEST_F(SpawnerTest, SmoothSpawnerIsBlockedForTheFirstSecondToo) {
  MakePlayer();
  auto* s = MakeSpawner<VikingSpawnEnemy>(2, "FighterEnemy");
  Frames(1);
  EXPECT_TRUE(s->blocked);
  s->_GetEnemy({});
  EXPECT_EQ(s->count, 0);
  RunFor(1.05f);
  s->_GetEnemy({});
  EXPECT_EQ(s->count, 1);
}

// ---- endless ----

TEST_F(SpawnerTest, ReleaseShowsTheNextEnemyAtTheFarSpawnPoint) {
  MakePlayer({-18, -6});
  auto* s = MakeSpawner<EndlessModeManager>(2);
  RunFor(1.1f);
  // From x -18 the points are 2 and 38 away, so index 1 at x 20 is used.
  s->_GetEnemy({-18, -6, 0});
  GameObject* first = s->PooledEnemy(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(s->indexMax, 1);
  EXPECT_EQ(Vector2(first->transform()->position()), Vector2(20, -6));
  EXPECT_FALSE(s->PooledEnemy(1)->activeSelf());
  // From x 25 the distances are 45 and 5, so index 0 wins. The player object itself has not moved:
  // the position passed in decides.
  s->_GetEnemy({25, -6, 0});  // the player went right: the next comes in on the left
  EXPECT_EQ(Vector2(s->PooledEnemy(1)->transform()->position()), Vector2(-20, -6));
  EXPECT_EQ(s->count, 2);
}

TEST_F(SpawnerTest, TheCameraTracksThePlayerAndTheNewEnemyOnly) {
  MakePlayer();
  auto* camera = world->CreateGameObject("Main Camera")->AddComponent<CameraScript>();
  // Registered by hand and cleared at the end of the test, since this fixture's TearDown does not
  // reset the camera.
  CameraScript::Instance = camera;
  auto* s = MakeSpawner<EndlessModeManager>(2);
  RunFor(1.1f);
  s->_GetEnemy({-18, -6, 0});
  s->_GetEnemy({-18, -6, 0});
  Frames(1);
  // After two releases the list still has one entry, the second enemy: each release replaces the
  // enemy tracked before it.
  ASSERT_EQ(camera->enemiesTrans.size(), 1u);
  EXPECT_EQ(camera->enemiesTrans[0].get(), s->transEnemy[1].get());
  CameraScript::Instance = nullptr;
}

TEST_F(SpawnerTest, EndlessArenaNeverRunsDry) {
  MakePlayer();
  auto* s = MakeSpawner<EndlessModeManager>(1);
  RunFor(1.1f);
  // A pool of 1 serves the first request, and the other two each get a fresh copy, so three
  // enemies are shown at once.
  for (int i = 0; i < 3; ++i) s->_GetEnemy({-18, -6, 0});
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(Shown(*s), 3) << "past the pool, one more copy each time";
}

// The record is kept as it is beaten: a run left by pause and MENU (no end panel) keeps it.
TEST_F(SpawnerTest, EndlessBestKillIsStoredAsItIsBeaten) {
  MakePlayer();
  PlayerPrefs::SetInt(keys::BestKill, 2);
  auto* s = MakeSpawner<EndlessModeManager>(4);
  RunFor(1.1f);
  // Taken after the start-up frames, so saves made while setting up do not count.
  const int saves = PlayerPrefs::saveCount();
  for (int kills : {1, 2}) {
    s->_GetEnemy({-18, -6, 0});
    EXPECT_EQ(PlayerPrefs::GetInt(keys::BestKill), 2) << kills << " kills: not beaten yet";
  }
  EXPECT_EQ(PlayerPrefs::saveCount(), saves) << "nothing written while the record stands";
  // The stored record is 2. Counts 1 and 2 do not beat it, since equalling is not enough; the
  // third request makes the count 3, which is written and flushed in one save.
  s->_GetEnemy({-18, -6, 0});
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BestKill), 3);
  EXPECT_EQ(PlayerPrefs::saveCount(), saves + 1) << "on file at once";
}

TEST_F(SpawnerTest, NoReplacementOnceThePlayerHasLost) {
  MakePlayer();
  auto* s = MakeSpawner<EndlessModeManager>(2);
  RunFor(1.1f);
  s->_GetEnemy({-18, -6, 0});
  // The flag is set between two equal requests, so the loss alone explains why the second is not
  // counted.
  session().battle.lose = true;
  s->_GetEnemy({-18, -6, 0});
  EXPECT_EQ(s->count, 1) << "the kill count stays what the end panel showed";
}

// A released endless enemy that dies asks for its replacement 1 s of real time later.
TEST_F(SpawnerTest, EndlessDeathBringsTheNextEnemyOneSecondLater) {
  MakePlayer();
  auto* s = MakeSpawner<EndlessModeManager>(3);
  RunFor(1.1f);
  s->_GetEnemy({-18, -6, 0});
  auto* enemy = s->PooledEnemy(0)->GetComponent<HealthScript>();
  ASSERT_NE(enemy, nullptr);
  ASSERT_TRUE(enemy->endlessMode) << "the endless prefab's deaths call the spawner";
  Frames(2);
  enemy->death();
  // 0.9 s after the death the replacement is still to come; 0.2 s later, at 1.1 s, it has been
  // released.
  RunFor(0.9f);
  EXPECT_EQ(s->count, 1);
  RunFor(0.2f);
  EXPECT_EQ(s->count, 2);
  EXPECT_TRUE(s->PooledEnemy(1)->activeSelf());
}

// ---- smooth spawning in a campaign level ----

class SmoothLevelTest : public SpawnerTest {
 protected:
  // One enemy in the scene, the roster set to spawn smoothly, and a pool of `pool`.
  void MakeLevel(int pool) {
    // The player and the scene's own enemy are made first, so the roster finds them when it
    // starts. The closing 1.1 s goes past the spawner's block; without it the release asked for by
    // an early death would be dropped.
    MakePlayer();
    sceneEnemy = MakeFighter("Enemy0", "Enemy", 3);
    flow = world->CreateGameObject("flow")->AddComponent<RecordingFlow>();
    // The win is reported through the shared flow, so the recording one has to stand there for
    // completes to count it.
    GUIManager::Instance = flow;
    roster = world->CreateGameObject("roster")->AddComponent<EnemiesManager>();
    roster->SpawnSmooth = true;
    spawner = MakeSpawner<VikingSpawnEnemy>(pool, "FighterEnemy");
    RunFor(1.1f);
  }
  // Uses the pooled enemy without a null check, so i must be a slot of a pool that has been built.
  HealthScript* Released(int i) { return spawner->PooledEnemy(i)->GetComponent<HealthScript>(); }

  HealthScript* sceneEnemy = nullptr;
  RecordingFlow* flow = nullptr;
  EnemiesManager* roster = nullptr;
  VikingSpawnEnemy* spawner = nullptr;
};

TEST_F(SmoothLevelTest, ReleasesThreeOneByOneThenWins) {
  MakeLevel(3);
  EXPECT_EQ(roster->numTotalEnemy, 1) << "the pool is not counted";
  // With a pool of 3, the scene enemy's death releases slot 0, the deaths of slots 0 and 1 release
  // slots 1 and 2, and the death of slot 2 finds the pool used up and wins. No frame runs between
  // a death and its check, so the release happens within the death call.
  sceneEnemy->death();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spawner->count, i + 1);
    EXPECT_TRUE(spawner->PooledEnemy(i)->activeSelf());
    EXPECT_EQ(Shown(*spawner), i + 1) << "one at a time";
    EXPECT_FALSE(session().battle.win);
    Frames(2);
    Released(i)->death();
  }
  EXPECT_TRUE(session().battle.win);
  // The win flag is set at once, while the flow hears of it later, within this 1.1 s.
  RunFor(1.1f);
  EXPECT_EQ(flow->completes, 1);
}

TEST_F(SmoothLevelTest, NotWonAfterALoss) {
  MakeLevel(1);
  sceneEnemy->death();
  Frames(2);
  // The pool of 1 is already out, so this enemy's death would win the level if the loss were not
  // set first. The 1.5 s afterwards is longer than the win's delay, so a late completion would be
  // caught.
  session().battle.lose = true;
  Released(0)->death();
  EXPECT_FALSE(session().battle.win);
  RunFor(1.5f);
  EXPECT_EQ(flow->completes, 0);
}

}  // namespace
}  // namespace game
