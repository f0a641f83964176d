// Matches of rounds: who has won the majority ends the match; a new match starts at 0 - 0 while
// the next round of one keeps its score.
#include "game/flow/duel_rounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "../support/battle_fixture.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

class DuelRoundsTest : public testing::BattleTest {
 protected:
  DuelRounds* Arena() { return world->CreateGameObject("rounds")->AddComponent<DuelRounds>(); }
};

TEST_F(DuelRoundsTest, TheMatchEndsWhenOneSideHasTheMajority) {
  const struct {
    int bestOf;
    std::vector<int> winners;  // round by round
    std::vector<bool> goesOn;  // what RoundOver answers after each
  } cases[] = {
      {1, {2}, {false}},
      {3, {1, 1}, {true, false}},
      {3, {1, 2, 2}, {true, true, false}},
      {5, {2, 1, 2, 1, 1}, {true, true, true, true, false}},
      {4, {1}, {false}},  // an odd count from a damaged choice plays one round
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("best of " + std::to_string(c.bestOf));
    session().duel = Duel{};
    session().duel.bestOf = c.bestOf;
    DuelRounds* rounds = Arena();
    for (size_t i = 0; i < c.winners.size(); ++i) EXPECT_EQ(rounds->RoundOver(c.winners[i]), c.goesOn[i]) << i;
  }
}

TEST_F(DuelRoundsTest, OnlyTheNextRoundKeepsTheScore) {
  session().duel.bestOf = 5;
  session().duel.score = {2, 1};
  session().duel.nextRound = true;
  Arena();
  EXPECT_EQ(session().duel.score, (std::array<int, 2>{2, 1})) << "the match's next round";
  EXPECT_FALSE(session().duel.nextRound);
  Arena();
  EXPECT_EQ(session().duel.score, (std::array<int, 2>{0, 0})) << "a fresh match (retry, or from the menu)";
}

}  // namespace
}  // namespace game
