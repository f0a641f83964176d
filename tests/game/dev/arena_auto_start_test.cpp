// The test arena's stand-in for the countdown: controls go live after the delay, in real time.
#include "game/dev/arena_auto_start.h"

#include <gtest/gtest.h>

#include "../support/battle_fixture.h"
#include "game/state/session.h"

namespace game {
namespace {

using ArenaAutoStartTest = testing::BattleTest;

TEST_F(ArenaAutoStartTest, MarksTheControlsLiveAfterItsDelayInRealTime) {
  session().ui.isJS = true;  // left over from an earlier battle
  auto* start = world->CreateGameObject("start")->AddComponent<ArenaAutoStart>();
  start->delaySeconds = 1.0f;
  engine::Time::SetTimeScale(0);  // a frozen battle does not hold it back
  Frames(1);
  EXPECT_FALSE(session().ui.isJS);
  RunFor(0.9f);
  EXPECT_FALSE(session().ui.isJS);
  RunFor(0.2f);
  EXPECT_TRUE(session().ui.isJS);
}

}  // namespace
}  // namespace game
