// The coin and star caches against the preferences store and its file.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "../support/battle_fixture.h"
#include "game/state/game_speed.h"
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

// Every writer adds through the wallet: a balance at the top takes a win and stays there.
TEST_F(CoinTest, WinningsAndPricesSaturate) {
  session().wallet.coin = INT_MAX;
  session().wallet.Add(150);
  EXPECT_EQ(session().wallet.coin, INT_MAX);
  session().wallet.Add(-static_cast<long long>(INT_MAX) - 10);
  EXPECT_EQ(session().wallet.coin, 0);
}

// The stored speed factor is held within the slider's range, with a warning when it was not.
TEST_F(CoinTest, TheStoredGameSpeedIsReadWithinTheSlidersRange) {
  EXPECT_EQ(StoredGameSpeed(), 0) << "never set";
  const struct {
    float stored, read;
    bool warned;
  } cases[] = {{0.6f, 0.6f, false},
               {0.2f, 0.2f, false},
               {1.f, 1.f, false},
               {-1.f, 0.2f, true},
               {100.f, 1.f, true},
               {0.f, 0.2f, true},
               {NAN, kDefaultGameSpeed, true},
               {INFINITY, kDefaultGameSpeed, true}};
  for (const auto& c : cases) {
    PlayerPrefs::SetFloat(keys::GameSpeed, c.stored);
    Debug::Capture log;
    EXPECT_EQ(StoredGameSpeed(), c.read) << c.stored;
    EXPECT_EQ(log.HasLine(LogLevel::Warning, {"GAMESPEED", "outside"}), c.warned) << c.stored;
  }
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
