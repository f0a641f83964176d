// The end panel's replay names: what a player types is cut down to a plain file name, and a
// name already in the replays folder (or the last battle's own) is never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/files/data_folder.h"
#include "engine/support/temp_folder.h"
#include "game/flow/save_replay_button.h"

namespace game {
namespace {

TEST(ReplayName, TypedNamesBecomePlainFileNames) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"Best duel", "Best duel"},
      {"../../etc/passwd", "etcpasswd"},
      {"C:\\saves\\win", "Csaveswin"},
      {".hidden", "hidden"},
      {"  two   spaces  ", "two spaces"},
      {"tab\tand\nnewline", "tabandnewline"},
      {"caf\xc3\xa9 \xe2\x9c\x93", "caf"},
      {"///", ""},
      {"a-b_c 9", "a-b_c 9"},
      {"0123456789012345678901234567890123456789overflow", "0123456789012345678901234567890123456789"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplayNameField::Clean(c.typed), c.kept) << c.typed;
}

TEST(ReplayName, UsedNamesGetTheNextFreeNumber) {
  engine::testing::TempFolder data;
  engine::SetDataFolder(data.str());
  std::filesystem::create_directories(data / "replays");
  for (const char* used : {"duel", "duel 2", "Classic_1 1"})
    engine::testing::WriteFile(data / ("replays/" + std::string(used) + ".rbr"), "x");
  EXPECT_EQ(ReplayNameField::Unused("fresh", false), "fresh");
  EXPECT_EQ(ReplayNameField::Unused("duel", false), "duel 3");
  EXPECT_EQ(ReplayNameField::Unused("Classic_1", true), "Classic_1 2");
  EXPECT_EQ(ReplayNameField::Unused("Classic_2", true), "Classic_2 1");
  // The last battle's file is the game's own, whatever the case.
  EXPECT_EQ(ReplayNameField::Unused("last", false), "last 2");
  EXPECT_EQ(ReplayNameField::Unused("LAST", false), "LAST 2");
  // A number never makes a name longer than the limit.
  const std::string longest(ReplayNameField::kMaxName, 'x');
  engine::testing::WriteFile(data / ("replays/" + longest + ".rbr"), "x");
  EXPECT_EQ(ReplayNameField::Unused(longest, false), std::string(ReplayNameField::kMaxName - 2, 'x') + " 2");
  engine::SetDataFolder("");
}

}  // namespace
}  // namespace game
