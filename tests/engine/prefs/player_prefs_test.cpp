// The store's rules in memory: defaults, types, deletion, the detached mode of tests.
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/debug.h"

namespace engine {
namespace {

// The store is static and shared by the whole test program. Resetting it before each test empties
// it and detaches it from any folder.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::ResetInMemory(); }
};

TEST_F(PlayerPrefsTest, MissingKeysReadAsZeroAndEmpty) {
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("GAMESPEED"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("MODE_CONTINUE"), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("COIN"));
  // The getters above must not create the keys they fail to find.
  EXPECT_TRUE(PlayerPrefs::All().empty());
}

TEST_F(PlayerPrefsTest, EachTypeReadsBackWhatWasWritten) {
  // Includes both ends of the int range, so a store that narrows or offsets values would fail
  // here.
  for (int v : {0, 1, -1, 100, INT_MAX, INT_MIN}) {
    PlayerPrefs::SetInt("COIN", v);
    EXPECT_EQ(PlayerPrefs::GetInt("COIN"), v);
  }
  for (float v : {0.6f, -0.25f, 1e-30f, 3.0e38f}) {
    PlayerPrefs::SetFloat("GAMESPEED", v);
    EXPECT_EQ(PlayerPrefs::GetFloat("GAMESPEED"), v);
  }
  for (const char* v : {"Classic", "", "游戏胜利！"}) {
    PlayerPrefs::SetString("MODE_CONTINUE", v);
    EXPECT_EQ(PlayerPrefs::GetString("MODE_CONTINUE"), v);
  }
  // Every loop rewrites its own key, so fifteen or so writes leave just three entries.
  EXPECT_EQ(PlayerPrefs::All().size(), 3u);
}

TEST_F(PlayerPrefsTest, KeysAreCaseSensitive) {
  PlayerPrefs::SetInt("Coin", 5);
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("coin"));
}

// Values are not converted between types: "12" is not parsed to 12, 7 is not widened to 7.0 and
// 2.5 is not cut to 2. The key still exists, so HasKey is what tells a type mismatch from a
// missing key.
TEST_F(PlayerPrefsTest, ReadingAnotherTypeGivesTheDefault) {
  PlayerPrefs::SetString("s", "12");
  PlayerPrefs::SetInt("i", 7);
  PlayerPrefs::SetFloat("f", 2.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("s"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("s"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("i"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("i"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("f"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("f"), "");
  EXPECT_TRUE(PlayerPrefs::HasKey("s"));
}

// A key holds one value of one type. The int takes the place of the string instead of sitting
// beside it, hence a single entry.
TEST_F(PlayerPrefsTest, SetWithAnotherTypeReplacesValueAndType) {
  PlayerPrefs::SetString("k", "text");
  PlayerPrefs::SetInt("k", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "");
  EXPECT_EQ(PlayerPrefs::All().size(), 1u);
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesOnlyThatKey) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::DeleteKey("a");
  // Deleting a key that was never set does nothing.
  PlayerPrefs::DeleteKey("never-set");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, DeleteAllEmptiesTheStore) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "x");
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::All().empty());
  EXPECT_EQ(PlayerPrefs::GetString("b"), "");
}

TEST_F(PlayerPrefsTest, DetachedStoreSavesNowhereAndCountsSaves) {
  Debug::Capture log;
  PlayerPrefs::SetInt("COIN", 100);
  EXPECT_EQ(PlayerPrefs::saveCount(), 0);
  // With no file behind the store, Save still returns true and raises the count, so code under
  // test can be checked for saving without touching the disk. It also logs nothing.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::saveCount(), 2);
  EXPECT_EQ(PlayerPrefs::filePath(), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlayerPrefsTest, ResetInMemoryForgetsKeysAndSaveCount) {
  PlayerPrefs::SetInt("COIN", 100);
  PlayerPrefs::Save();
  // The reset clears the save count together with the keys, so counts start from 0 in the next
  // test.
  PlayerPrefs::ResetInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("COIN"));
  EXPECT_EQ(PlayerPrefs::saveCount(), 0);
}

}  // namespace
}  // namespace engine
