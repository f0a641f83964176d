// The limb's pure pieces: a hit's words and the slowed damage's points.
#include <gtest/gtest.h>

#include <string>

#include "game/fight/hit_damage.h"
#include "game/fight/hit_words.h"

namespace {

using game::HitDamage;
using game::HitWords;

// Checks two small calculations without a game world: the text built for a hit and the points a
// slowed hit costs. The space stays even when role or blow is empty, and text past the buffer is
// dropped.
TEST(HitWordsTest, RoleSpaceAndBlowCutAtTheBuffer) {
  EXPECT_EQ(HitWords::Of("HEAD", "PUNCH").view(), "HEAD PUNCH");
  EXPECT_EQ(HitWords::Of("leg", "").view(), "leg ");
  EXPECT_EQ(HitWords::Of("", "BUTT").view(), " BUTT");
  const std::string role(40, 'r'), blow(20, 'b');
  const HitWords cut = HitWords::Of(role, blow);
  ASSERT_EQ(cut.view().size(), sizeof cut.chars);
  // The role and the space take 41 characters, so the blow gets only what the buffer has left.
  EXPECT_EQ(cut.view(), role + " " + std::string(sizeof cut.chars - 41, 'b'));
  const HitWords full = HitWords::Of(std::string(60, 'x'), "PUNCH");
  EXPECT_EQ(full.view(), std::string(sizeof full.chars, 'x')) << "a role that fills the buffer leaves no room";
}

// The booster needs an enemy as target: 2 becomes 4 there, while 1 on the player stays 1.
TEST(HitDamageTest, TheStrengthBoosterDoublesOnlyDamageToEnemies) {
  struct Case {
    int value;
    bool onPlayer, booster;
    int points;
  } cases[] = {{1, false, false, 1}, {1, false, true, 2}, {2, false, true, 4}, {1, true, true, 1}, {2, true, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.onPlayer ? " on the player" : " on an enemy") +
                 (c.booster ? ", booster" : ""));
    EXPECT_EQ(HitDamage::SlowedPoints(c.value, c.onPlayer, c.booster), c.points);
  }
}

}  // namespace
