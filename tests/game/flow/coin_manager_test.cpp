// The coin and star caches against the preferences store and its file.
#include <gtest/gtest.h>

#include <climits>

#include "../support/battle_fixture.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;
using CoinTest = testing::BattleTest;

TEST_F(CoinTest, UpAndGetRoundTripThroughTheSavedFile) {
  session().wallet.coin = 250;
  session().wallet.UpCoin();
  session().wallet.totalStar = 7;
  session().wallet.UpTotalStar();
  PlayerPrefs::Open(data.str());  // read back what reached the file
  session().wallet.coin = session().wallet.totalStar = 0;
  session().wallet.GetCoin();
  session().wallet.GetToltalStar();
  EXPECT_EQ(session().wallet.coin, 250);
  EXPECT_EQ(session().wallet.totalStar, 7);
}

TEST_F(CoinTest, MissingKeysReadZeroAndTheCacheCanLagTheStore) {
  session().wallet.GetCoin();
  EXPECT_EQ(session().wallet.coin, 0);
  PlayerPrefs::SetInt(keys::Coin, 500);  // a reward stored directly
  EXPECT_EQ(session().wallet.coin, 0);
  session().wallet.GetCoin();
  EXPECT_EQ(session().wallet.coin, 500);
}

TEST(CoinArithmeticTest, SaturatingAddStaysWithinZeroAndTheLargestBalance) {
  struct Case {
    int value;
    long long delta;
    int want;
  };
  const Case cases[] = {
      {100, 30, 130},      {INT_MAX, 30, INT_MAX}, {INT_MAX - 5, 30, INT_MAX},
      {10, -30, 0},        {0, LLONG_MIN, 0},      {5, LLONG_MAX, INT_MAX},
      {-2147483639, 0, 0}, {-20, 30, 10},          {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoinManager::SaturatingAdd(c.value, c.delta), c.want) << c.value << " + " << c.delta;
}

TEST_F(CoinTest, AWrappedStoredBalanceReadsAsZero) {
  PlayerPrefs::SetInt(keys::Coin, -2147483639);  // saved by an older build after it wrapped
  session().wallet.GetCoin();
  EXPECT_EQ(session().wallet.coin, 0);
}

TEST(PrefKeysTest, ComposedKeysAndStarCounting) {
  EXPECT_EQ(keys::LevelKey("Classic", 1), "Classic1");
  EXPECT_EQ(keys::LevelKey("Classic", 12), "Classic12");
  EXPECT_EQ(keys::ModeUnlockedKey("Classic"), "Classicunlocked");
  EXPECT_EQ(keys::MissionKey("Classic", 3, 'B'), "Classic3MissionB");
  EXPECT_EQ(keys::StarsOfLevelState(4), 0) << "4 marks unlocked, not stars";
  EXPECT_EQ(keys::StarsOfLevelState(0), 0);
  EXPECT_EQ(keys::StarsOfLevelState(3), 3);
}

}  // namespace
}  // namespace game
