// The roster: kill coins, the win, deaths after a loss, the kill-all booster.
#include "game/flow/enemies_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "../support/battle_fixture.h"
#include "game/flow/gui_manager.h"
#include "game/flow/gui_screen_space.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

using testing::RecordingFlow;

// Kills real fighters and watches what the enemy roster does with each death: the coins it stores,
// the win it declares and the hand-over to the level flow. The HUD and the flow are recording
// doubles, reached through their static Instance pointers, which MakeBattle sets before it creates
// the roster. Enemies have to exist before the roster, which counts them once, and the death that
// completes the count sets the win, writes the banner and, one real second later, completes the
// level.
class RecordingHud : public GUIScreenSpace {
 public:
  std::vector<std::string> results;
  void setTextOnWin_Lose(const std::string& text) override { results.push_back(text); }
  void setTextSoloMode(const std::string& player) override { results.push_back("solo " + player); }
  void setTextOnLose() override { ++loseBanners; }  // the player's game over, not a result of the roster
  int loseBanners = 0;
};

class RosterTest : public testing::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Each test starts from 100 coins, so the expected balances are 100 plus the kills. It follows
    // the base set-up, which therefore cannot undo it.
    PlayerPrefs::SetInt(keys::Coin, 100);
  }
  // Enemies first, so the roster counts them when it is created.
  EnemiesManager* MakeBattle(int enemyCount) {
    for (int i = 0; i < enemyCount; ++i) enemies.push_back(MakeFighter("enemy" + std::to_string(i), "Enemy", 3));
    flow = world->CreateGameObject("flow")->AddComponent<RecordingFlow>();
    GUIManager::Instance = flow;
    hud = world->CreateGameObject("hud")->AddComponent<RecordingHud>();
    hud->btnPause = world->CreateGameObject("btnPause");
    GUIScreenSpace::Instance = hud;
    auto* roster = world->CreateGameObject("roster")->AddComponent<EnemiesManager>();
    Frames(1);
    return roster;
  }
  std::vector<HealthScript*> enemies;
  RecordingFlow* flow = nullptr;
  RecordingHud* hud = nullptr;
};

TEST_F(RosterTest, ThreeKillsPayTenTwentyThirtyAndTheLastDeclaresTheWin) {
  EnemiesManager* roster = MakeBattle(3);
  EXPECT_EQ(roster->numTotalEnemy, 3);
  std::vector<int> coins;
  for (HealthScript* e : enemies) {
    EXPECT_FALSE(session().battle.win);
    e->changeHealth(3);
    coins.push_back(PlayerPrefs::GetInt(keys::Coin));
  }
  // The kills pay 10, 20 and 30, giving 100 + 10 = 110, then 130, then 160.
  EXPECT_EQ(coins, (std::vector<int>{110, 130, 160})) << "stored after every kill";
  EXPECT_TRUE(session().battle.win);
  EXPECT_TRUE(roster->killAllEnemy());
  EXPECT_EQ(hud->results, (std::vector<std::string>{"WIN!"}));
  EXPECT_FALSE(hud->btnPause->activeSelf());
}

TEST_F(RosterTest, KillCoinsStayAtThirtyAfterTheThirdKill) {
  EnemiesManager* roster = MakeBattle(6);
  std::vector<int> paid;
  for (HealthScript* e : enemies) {
    e->death();
    // coinTemp holds the amount of the latest kill, not a running total.
    paid.push_back(roster->coinTemp);
  }
  EXPECT_EQ(paid, (std::vector<int>{10, 20, 30, 30, 30, 30}));
}

TEST_F(RosterTest, WinHandsOverToTheLevelFlowAfterOneRealSecondAtTimeScaleZero) {
  MakeBattle(1);
  // With game time frozen, a delay measured in scaled time would never end.
  Time::SetTimeScale(0);
  const float at = Time::realtimeSinceStartup();
  enemies[0]->death();
  RunFor(0.9f);
  EXPECT_EQ(flow->completes, 0);
  RunFor(0.2f);
  EXPECT_EQ(flow->completes, 1);
  // The hand-over can only happen on a frame, so it may be one frame of 1/60 s late; the rest
  // allows for rounding.
  EXPECT_NEAR(flow->completedAt - at, 1.0f, 1 / 60.f + 1e-3);
}

TEST_F(RosterTest, ThePlayerDyingFirstMeansNoWinButTheKillIsPaid) {
  MakeBattle(1);
  HealthScript* player = MakeFighter("player", "Player", 3);
  Frames(1);
  player->death();
  ASSERT_TRUE(session().battle.lose);
  enemies[0]->death();
  EXPECT_FALSE(session().battle.win);
  EXPECT_TRUE(hud->results.empty()) << "no win banner";
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 110);
}

TEST_F(RosterTest, NoEnemiesAtCreationThenTheFirstReportedDeathWins) {
  EnemiesManager* roster = MakeBattle(0);
  EXPECT_EQ(roster->numTotalEnemy, 0);
  HealthScript* late = MakeFighter("late", "Enemy", 3);
  Frames(1);
  // This enemy was not counted, and the win must not depend on the count ever having been above
  // zero.
  late->death();
  EXPECT_TRUE(session().battle.win);
}

TEST_F(RosterTest, DeathsBeyondTheCountArePaidButWinOnlyOnce) {
  MakeBattle(1);
  HealthScript* late = MakeFighter("late", "Enemy", 3);  // not there when the roster counted
  Frames(1);
  enemies[0]->death();
  late->death();
  // Long enough for a second hand-over to arrive if the extra death had started one.
  RunFor(1.5f);
  EXPECT_EQ(flow->completes, 1);
  EXPECT_EQ(hud->results, (std::vector<std::string>{"WIN!"}));
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 130) << "both kills paid";
}

TEST_F(RosterTest, DeleteAllEnemyKillsEveryLivingEnemyAndSkipsOthers) {
  EnemiesManager* roster = MakeBattle(3);
  enemies[0]->death();
  GameObject* decoy = world->CreateGameObject("decoy");
  // Carries the enemy tag but no HealthScript, so the booster must pass over tagged objects that
  // cannot die.
  decoy->tag = "Enemy";
  Frames(1);
  roster->deleteAllEnemy();
  for (HealthScript* e : enemies) EXPECT_TRUE(e->deathed);
  // One death comes from the direct kill and two from the booster, and the log has one such line
  // for each.
  EXPECT_EQ(log.Count("死了"), 3) << "the already dead enemy is not killed again";
  EXPECT_TRUE(session().battle.win);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 160);
}

TEST_F(RosterTest, EndlessModePaysNothingAndNeverWins) {
  enemies.push_back(MakeFighter("enemy", "Enemy", 3));
  EnemiesManager* roster = nullptr;
  {
    // As in the shipped scenes: the roster wakes before the level flow that sets the mode.
    World::ConstructionScope scene(*world);
    roster = world->CreateGameObject("roster")->AddComponent<EnemiesManager>();
    world->CreateGameObject("flow")->AddComponent<RecordingFlow>()->EndlessMode = true;
  }
  Frames(1);
  // The roster woke before the flow had its mode, so it must pick the mode up later, by the end of
  // the first frame.
  EXPECT_TRUE(roster->endlessMode);
  roster->removeEnemy_(0, 0, 0);
  EXPECT_FALSE(session().battle.win);
  EXPECT_EQ(roster->coinTemp, 0);
}

TEST_F(RosterTest, KillCoinsAddToTheStoredBalanceEvenWithAStaleCache) {
  session().wallet.coin = 0;  // the battle was opened without the menu loading the balance
  MakeBattle(1);
  enemies[0]->death();
  // 100 stored plus 10 for the kill; starting from the cached 0 would store 10 and lose the
  // balance.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 110);
}

TEST_F(RosterTest, AKillAtTheTopOfTheBalanceNeitherWrapsNorGoesNegative) {
  PlayerPrefs::SetInt(keys::Coin, INT_MAX);  // wrapped to -2147483639 on the next kill
  session().wallet.GetCoin();
  MakeBattle(2);
  // Adding 10 to INT_MAX would overflow, so the sum has to stop at the limit. The second kill,
  // worth 20, must leave it there too.
  enemies[0]->death();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), INT_MAX);
  enemies[1]->death();
  EXPECT_EQ(session().wallet.coin, INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), INT_MAX);
}

}  // namespace
}  // namespace game
