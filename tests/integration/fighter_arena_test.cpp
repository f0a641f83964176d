// The player's fighter in the test arena, steered through the virtual axes the way the
// joystick steers it: it runs left and stays whole within its speed limit, stands still
// without jitter, reaches the first enemy quickly, and steers again after a knock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/data/data_text.h"
#include "fighter_arena_fixture.h"
#include "game/state/session.h"
#include "run_binary.h"

namespace arena_test {
namespace {

constexpr int kLimbs = 13;      // the root and its twelve limbs with bodies
constexpr float kWhole = 1.0f;  // joint ends never further apart than half a limb
constexpr float kArenaHalfWidth = 28, kArenaHalfHeight = 13;

TEST_F(FighterArena, FullLeftForThreeSecondsRunsLeftAndStaysWhole) {
  Frames(30);  // stand first
  Rigidbody2D* body = MainBody();
  const float startX = body->position().x;
  Steer(-1, 0);
  // One frame may add a whole ramped speed (at most moveSpeed + speedVelocity) while below
  // the limit, so an axis never goes beyond twice the limit plus one ramp step.
  const float axisLimit = 2 * movement->moveSpeed + movement->speedVelocity + 0.01f;
  float worstGap = 0, fastestX = 0, fastestY = 0;
  struct Knee {
    HingeJoint2D* hinge;
    float lowest = 1e9f, highest = -1e9f;
  };
  std::vector<Knee> knees;
  for (auto* hinge : player->GetComponentsInChildren<HingeJoint2D>()) knees.push_back({hinge});
  ASSERT_EQ(knees.size(), 2u);
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    for (Knee& k : knees) {
      k.lowest = std::min(k.lowest, k.hinge->jointAngle());
      k.highest = std::max(k.highest, k.hinge->jointAngle());
    }
    worstGap = std::max(worstGap, WorstJointGap(player));
    fastestX = std::max(fastestX, std::fabs(body->velocity().x));
    fastestY = std::max(fastestY, std::fabs(body->velocity().y));
    ASSERT_LT(std::fabs(body->position().x), kArenaHalfWidth) << "frame " << frame;
    ASSERT_LT(std::fabs(body->position().y), kArenaHalfHeight) << "frame " << frame;
  }
  EXPECT_LT(body->position().x, startX - 10) << "ran left most of the way to the wall";
  EXPECT_LT(worstGap, kWhole);
  EXPECT_LE(fastestX, axisLimit);
  EXPECT_LE(fastestY, axisLimit);
  EXPECT_GE(fastestX, movement->moveSpeed) << "reached its running speed";
  for (const Knee& k : knees) {
    SCOPED_TRACE(k.hinge->gameObject()->name);
    // The knees bend while it runs, within their limits (give or take the solver's slop).
    EXPECT_GT(k.highest - k.lowest, 2);
    EXPECT_GE(k.lowest, k.hinge->limits().min - 3);
    EXPECT_LE(k.highest, k.hinge->limits().max + 3);
  }
  EXPECT_EQ(static_cast<int>(player->GetComponentsInChildren<Rigidbody2D>().size()), kLimbs);
  for (auto* joint : player->GetComponentsInChildren<FixedJoint2D>()) EXPECT_TRUE(joint->isConnected());
  for (auto* hinge : player->GetComponentsInChildren<HingeJoint2D>()) EXPECT_TRUE(hinge->isConnected());
}

TEST_F(FighterArena, StandingFighterSettlesWithoutJitter) {
  HoldEnemies();
  Frames(240);
  float worstEnergy = 0, worstGap = 0;
  const float angle = MainBody()->rotation();
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    worstEnergy = std::max(worstEnergy, KineticEnergy(player));
    worstGap = std::max(worstGap, WorstJointGap(player));
  }
  EXPECT_LT(worstEnergy, 0.05f);  // 13 kg of limbs: under 9 cm/s on average
  EXPECT_LT(worstGap, 0.01f);
  EXPECT_NEAR(MainBody()->rotation(), angle, 1);
  EXPECT_GT(MainBody()->position().y, -kArenaHalfHeight + 5) << "still standing, not lying on the floor";
}

TEST_F(FighterArena, ReachesTheFirstEnemyWithinTwoSeconds) {
  session().battle.speedVelocity = 0.6f;  // the first-run game speed
  GameObject* enemy = Root("Enemy1");
  ASSERT_NE(enemy, nullptr);
  Frames(30);
  Steer(1, 0);
  int frames = 0;
  while (frames < 120 && MainBody()->position().x < enemy->transform()->position().x - 5) {
    Frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 120) << "18 m in under two seconds";
}

TEST_F(FighterArena, KnockedFighterSteersAgainAfterTheLock) {
  Frames(30);
  Steer(-1, 0);
  Frames(20);
  movement->add_force({1, 0.5f});
  EXPECT_TRUE(movement->isAdded);
  int frames = 0;
  while (movement->isAdded && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_LE(frames / 60.f, movement->timeLockControl + 2 / 60.f);
  const float x = MainBody()->position().x;
  Frames(30);
  EXPECT_LT(MainBody()->position().x, x - 1) << "running left again";
}

// The same run through the game executable and its automation script: the report's root
// object "Player" (the fighter's main body) ends well left of where it started.
TEST(FighterArenaRun, ScriptedFullLeftStickMovesThePlayerLeft) {
  engine::testing::TempFolder folder;
  engine::testing::WriteFile(folder / "left.json", R"([
    {"at": 0.0, "axis": "Horizontal", "value": -1},
    {"at": 3.0, "quit": true}])");
  const integration::RunResult r = integration::RunGame(
      {"--headless", "--assets", integration::RepoAssets(), "--data-dir", folder / "data", "--scene", "TestArena",
       "--script", folder / "left.json", "--report", folder / "report.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<engine::DataError> errors;
  auto report = engine::ReadDataFile(folder / "report.json", "report.json", errors);
  ASSERT_TRUE(report) << r.err;
  EXPECT_EQ(report->Find("exit")->asString(), "quit");
  const engine::DataValue* player = nullptr;
  for (const engine::DataValue& o : report->Find("objects")->items())
    if (o.Find("name")->asString() == "Player") player = &o;
  ASSERT_NE(player, nullptr);
  const auto& position = player->Find("position")->items();
  EXPECT_LT(position[0].asNumber(), -14 - 10) << "started at x = -14";
  EXPECT_GT(position[0].asNumber(), -kArenaHalfWidth);
  EXPECT_EQ(report->Find("errors")->size(), 0u);
}

}  // namespace
}  // namespace arena_test
