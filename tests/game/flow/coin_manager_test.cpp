// The coin and star caches against the preferences store and its file.
#include <gtest/gtest.h>

#include <climits>

#include "../support/battle_fixture.h"
#include "game/state/pref_keys.h"

namespace game {
namespace {

using namespace engine;
using CoinTest = testing::BattleTest;

TEST_F(CoinTest, UpAndGetRoundTripThroughTheSavedFile) {
  CoinManager::coin = 250;
  CoinManager::UpCoin();
  CoinManager::totalStar = 7;
  CoinManager::UpTotalStar();
  PlayerPrefs::Open(data.str());  // read back what reached the file
  CoinManager::coin = CoinManager::totalStar = 0;
  CoinManager::GetCoin();
  CoinManager::GetToltalStar();
  EXPECT_EQ(CoinManager::coin, 250);
  EXPECT_EQ(CoinManager::totalStar, 7);
}

TEST_F(CoinTest, MissingKeysReadZeroAndTheCacheCanLagTheStore) {
  CoinManager::GetCoin();
  EXPECT_EQ(CoinManager::coin, 0);
  PlayerPrefs::SetInt(keys::Coin, 500);  // a reward stored directly
  EXPECT_EQ(CoinManager::coin, 0);
  CoinManager::GetCoin();
  EXPECT_EQ(CoinManager::coin, 500);
}

TEST(CoinArithmeticTest, SaturatingAddStaysWithinZeroAndTheLargestBalance) {
  struct Case {
    int value;
    long long delta;
    int want;
  };
  const Case cases[] = {
      {100, 30, 130},         {INT_MAX, 30, INT_MAX},          {INT_MAX - 5, 30, INT_MAX},
      {10, -30, 0},           {0, LLONG_MIN, 0},               {5, LLONG_MAX, INT_MAX},
      {-2147483639, 0, 0},    {-20, 30, 10},                   {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoinManager::SaturatingAdd(c.value, c.delta), c.want) << c.value << " + " << c.delta;
}

TEST_F(CoinTest, AWrappedStoredBalanceReadsAsZero) {
  PlayerPrefs::SetInt(keys::Coin, -2147483639);  // saved by an older build after it wrapped
  CoinManager::GetCoin();
  EXPECT_EQ(CoinManager::coin, 0);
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
