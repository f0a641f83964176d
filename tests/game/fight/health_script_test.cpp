// Damage, death, the collapse and its delays, the player's game over.
#include <gtest/gtest.h>

#include "../support/battle_fixture.h"
#include "game/flow/endless_mode_manager.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/gui_manager.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

using testing::RecordingFlow;

class RecordingEndless : public EndlessModeManager {
 public:
  int requests = 0;
  float requestAt = -1;
  void _GetEnemy(Vector3) override {
    ++requests;
    requestAt = Time::realtimeSinceStartup();
  }
};

using HealthTest = testing::BattleTest;

struct AlphaCase {
  int health, dame, alpha;
};

// The percentage is cut to a whole number before it is scaled to 255, and the result is cut again:
// 1 of 3 is 33 %, 33 * 255 / 100 = 84.15, so 84, where the exact third would give 85. Damage
// beyond the health stays at 255.
TEST_F(HealthTest, DamageTintFollowsTheTruncatedPercentage) {
  for (AlphaCase c : {AlphaCase{3, 1, 84}, {3, 2, 168}, {3, 3, 255}, {3, 5, 255}, {7, 2, 71}, {100, 1, 2}}) {
    HealthScript* hs = MakeFighter("f", "Enemy", c.health);
    Frames(1);
    hs->changeHealth(c.dame);
    EXPECT_EQ(hs->colorDame.a, c.alpha) << "health " << c.health << " dame " << c.dame;
    EXPECT_EQ(Color32::From(hs->SPR_S_C[0]->color).a, c.alpha);
    Destroy(hs->gameObject());
    Frames(1);
  }
}

TEST_F(HealthTest, ExactKillAndOvershoot) {
  HealthScript* exact = MakeFighter("exact", "Enemy", 3);
  HealthScript* over = MakeFighter("over", "Enemy", 3);
  Frames(1);
  exact->changeHealth(3);
  EXPECT_TRUE(exact->deathed);
  EXPECT_FLOAT_EQ(exact->barFraction(), 0.f);
  over->changeHealth(2);
  EXPECT_FALSE(over->deathed);
  // Total damage is now 4 of 3, which leaves the bar at -1/3 while the tint stays at its cap.
  over->changeHealth(2);
  EXPECT_TRUE(over->deathed);
  EXPECT_LT(over->barFraction(), 0.f) << "the bar goes below zero on an overshooting blow";
  EXPECT_EQ(over->colorDame.a, 255);
  EXPECT_TRUE(log.Contains("death____________"));
}

TEST_F(HealthTest, TwoKillingBlowsInOneFrameDieOnce) {
  HealthScript* hs = MakeFighter("f", "Enemy", 3);
  Frames(1);
  hs->changeHealth(3);
  hs->changeHealth(3);
  // Counting the log line shows a repeated death, which the deathed flag could not: it reads true
  // after one or two.
  EXPECT_EQ(log.Count("死了"), 1);
}

// 5 of 7 left is 71.4 %, so 71; with 9 damage it is -2 of 7, -28.57 %, which becomes -28 where
// rounding down would give -29. The damage is written straight to the field, so nobody dies here.
TEST_F(HealthTest, PerHealthLeftTruncates) {
  HealthScript* hs = MakeFighter("f", "Player", 7);
  hs->dame = 2;
  EXPECT_EQ(hs->perHealthLeft(), 71);
  hs->dame = 9;
  EXPECT_EQ(hs->perHealthLeft(), -28) << "truncated toward zero";
  hs->health = 0;
  EXPECT_EQ(hs->perHealthLeft(), 0) << "no health set: nothing left, no division by zero";
}

TEST_F(HealthTest, PlayerDeathStartsTheGameOverOneRealSecondLater) {
  auto* flow = world->CreateGameObject("flow")->AddComponent<RecordingFlow>();
  GUIManager::Instance = flow;
  HealthScript* hs = MakeFighter("player", "Player", 3);
  Frames(1);
  Time::SetTimeScale(0.05f);
  const float diedAt = Time::realtimeSinceStartup();
  hs->changeHealth(3);
  EXPECT_TRUE(session().battle.lose);
  EXPECT_TRUE(log.Contains("isPlayer"));
  // A wait in game time would take 1 / 0.05 = 20 real seconds, so the call would not come within
  // this run.
  RunFor(1.2f);
  EXPECT_EQ(flow->loses, 1);
  EXPECT_NEAR(flow->loseAt - diedAt, 1.0f, 1 / 60.f + 1e-3) << "a real-time wait, not stretched by slow motion";
}

TEST_F(HealthTest, PlayerDeathAfterTheWinChangesNothingInTheFlow) {
  auto* flow = world->CreateGameObject("flow")->AddComponent<RecordingFlow>();
  GUIManager::Instance = flow;
  HealthScript* hs = MakeFighter("player", "Player", 3);
  Frames(1);
  session().battle.win = true;
  hs->death();
  // Runs past the one-second delay, so a game over that had been started would have been recorded.
  RunFor(2);
  EXPECT_FALSE(session().battle.lose);
  EXPECT_EQ(flow->loses, 0);
  EXPECT_TRUE(hs->deathed);
}

TEST_F(HealthTest, CampaignEnemyIsReportedAndRemovedAfterFourGameSeconds) {
  auto* roster = world->CreateGameObject("roster")->AddComponent<EnemiesManager>();
  HealthScript* hs = MakeFighter("enemy", "Enemy", 3);
  // A handle turns false once its object is destroyed, so it can still be asked after the removal,
  // unlike a plain pointer.
  Handle<GameObject> root(hs->gameObject());
  Frames(1);
  Time::SetTimeScale(0.5f);
  Frames(1);
  hs->death();
  EXPECT_EQ(roster->coinTemp, 10) << "the roster was told";
  // At half speed the four game seconds last 8 real ones; the two checks fall at 7.9 and 8.1 s.
  RunFor(7.9f);  // 3.95 s of game time
  EXPECT_TRUE(root);
  RunFor(0.2f);
  EXPECT_FALSE(root);
}

TEST_F(HealthTest, EndlessEnemyAsksForAReplacementAfterOneRealSecondAndGoesAfterTwoGameSeconds) {
  auto* spawner = world->CreateGameObject("spawner")->AddComponent<RecordingEndless>();
  EndlessModeManager::Instance_ = spawner;
  HealthScript* hs = MakeFighter("enemy", "Enemy", 3, /*endless=*/true);
  Handle<GameObject> root(hs->gameObject());
  Frames(1);
  Time::SetTimeScale(0.25f);
  Frames(1);
  const float diedAt = Time::realtimeSinceStartup();
  hs->death();
  RunFor(1.1f);
  EXPECT_EQ(spawner->requests, 1);
  EXPECT_NEAR(spawner->requestAt - diedAt, 1.0f, 1 / 60.f + 1e-3);
  EXPECT_TRUE(root) << "0.27 s of game time so far";
  // At quarter speed the two game seconds last 8 real ones, so the body is there at 7.9 s and gone
  // at 8.1 s.
  RunFor(6.8f);  // 1.975 s of game time in all
  EXPECT_TRUE(root);
  RunFor(0.2f);
  EXPECT_FALSE(root);
}

TEST_F(HealthTest, CollapseMovesTheCentrePointOntoTheHead) {
  HealthScript* hs = MakeFighter("enemy", "Enemy", 3);
  Frames(1);
  hs->death();
  // Checked without running a frame, so the move has to happen within death() itself.
  EXPECT_EQ(hs->centerTrans->parent()->gameObject()->name, "HeadPlayer");
  EXPECT_EQ(hs->centerTrans->localPosition(), Vector3(0, 0, 0));
}

TEST_F(HealthTest, AFighterWithoutItsCentrePointAndHeadSaysSoAndStillDies) {
  // The two children are renamed before the first frame, so looking them up by name fails and each
  // missing one gets its own error line.
  HealthScript* hs = MakeFighter("headless", "Enemy", 3, false, [](GameObject* root) {
    root->transform()->Find("HeadPlayer")->gameObject()->name = "Head";
    root->transform()->Find("CenterPoint")->gameObject()->name = "Centre";
  });
  Frames(1);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"\"headless\"", "\"CenterPoint\""}));
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"\"headless\"", "\"HeadPlayer\""}));
  hs->changeHealth(3);
  Frames(10);  // the whole collapse
  EXPECT_TRUE(hs->deathed);
}

}  // namespace
}  // namespace game
