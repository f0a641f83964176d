// The looping bot's way out of a stand-off: a battle in which nobody is hurt for a while is
// restarted, so a long memory run keeps playing battles instead of one frozen fight.
#include <gtest/gtest.h>

#include "../flow/level_flow_fixture.h"
#include "game/dev/battle_run.h"
#include "game/fight/event_channel.h"
#include "game/fight/fight_events.h"

namespace game::testing {
namespace {

TEST_F(LevelFlowTest, ALoopingBotRestartsABattleInWhichNobodyIsHurt) {
  Open(1);
  HoldEnemies();  // and no bot steers the player: nobody is hurt
  AutoplayFlow* flow = AutoplayFlow::Install(false, true);
  flow->giveUpAfterSeconds = 8;
  const uint64_t first = GUIManager::Instance->GetInstanceID();
  RunFor(6.f);  // the mission panel (1 s), then the countdown and quiet fighting
  ASSERT_FALSE(session().battle.pause) << "the battle runs";
  EventChannel<DamageDealt>::Raise({nullptr, nullptr, 1, false});  // a blow: the quiet starts again
  RunFor(6.f);
  EXPECT_EQ(flow->battlesGivenUp, 0) << "6 s after a blow";
  EXPECT_EQ(GUIManager::Instance->GetInstanceID(), first);
  RunFor(3.f);
  EXPECT_EQ(flow->battlesGivenUp, 1);
  EXPECT_EQ(flow->battlesEnded, 1);
  EXPECT_EQ(flow->battlesWon, 0);
  EXPECT_GE(LogIndex("autoplay: battle 1 given up (nobody hurt for 8 s) in Classic_1; restart"), 0);
  Frames(2);
  ASSERT_TRUE(GUIManager::Instance);
  EXPECT_NE(GUIManager::Instance->GetInstanceID(), first) << "the level was loaded again";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Classic_1");
}

}  // namespace
}  // namespace game::testing
