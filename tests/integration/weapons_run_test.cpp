// Headless runs of the weapon scenes:
// - the player's fighter picks up the sword at its fist by touch and kills the enemy with it;
// - an enemy's pistol, firing by itself, hits the player;
// - through 60 s autoplay battles in the all-weapons arena no weapon leaves a hand except
//   when its holder goes down or an overload broke its weld (each drop names its cause).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/data_text.h"
#include "engine/support/temp_folder.h"
#include "run_binary.h"

namespace {

using engine::DataValue;

// One finished game run as the tests see it. `ok` comes from the exit status alone and `report`
// from the file alone, so either can hold without the other; `log` stays empty when the report has
// no "log".
struct GameRun {
  std::optional<DataValue> report;
  std::vector<std::string> log;
  bool ok = false;
};

// Blocks until the game exits. Scene and seed make the tag that names the data folder, output and
// report, so runs differing in either can share one folder.
GameRun Play(const engine::testing::TempFolder& folder, const std::string& scene, int seed, double seconds,
             bool autoplay) {
  const std::string tag = scene + "-" + std::to_string(seed);
  std::vector<std::string> args = integration::HeadlessSceneArgs(folder, scene, tag, seed, seconds);
  if (autoplay) args.push_back("--autoplay");
  const std::string out = folder / (tag + ".out");
  GameRun run;
  const pid_t pid = integration::StartGame(args, out, out);
  if (pid < 0) return run;
  // If waitpid fails, -1 stays here, which WIFEXITED does not take for a normal exit, so `ok`
  // stays false.
  int status = -1;
  waitpid(pid, &status, 0);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::vector<engine::DataError> errors;
  const std::string path = folder / ("report-" + tag + ".json");
  // Read whatever the exit status was; a report that can't be read shows up as an empty `report`.
  run.report = engine::ReadDataFile(path, path, errors);
  if (run.report)
    if (const DataValue* log = run.report->Find("log"))
      for (const DataValue& line : log->items()) run.log.push_back(line.asString());
  return run;
}

// A counter from the report's "weapons" object, or -1 when the report, the object or the field is
// missing. A missing counter thus fails checks for 0 as well as checks for more than 0.
int Weapons(const GameRun& run, const std::string& field) {
  const DataValue* w = run.report ? run.report->Find("weapons") : nullptr;
  const DataValue* v = w ? w->Find(field) : nullptr;
  return v ? static_cast<int>(v->asInt()) : -1;
}

// Searching backwards from position 0 leaves the start as the one place a match can be.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(WeaponRuns, PlayerPicksUpTheSwordByTouchAndKillsTheEnemyWithIt) {
  engine::testing::TempFolder folder;
  const GameRun run = Play(folder, "demo_weapon_sword", 1, 40, true);
  ASSERT_TRUE(run.ok);
  ASSERT_TRUE(run.report);
  // The log's size stands for "not found"; the loop keeps the first match of each.
  size_t pickup = run.log.size(), death = run.log.size();
  for (size_t i = 0; i < run.log.size(); ++i) {
    if (pickup == run.log.size() && StartsWith(run.log[i], "pickup: \"Sword\" by 2Quad_Hand_")) pickup = i;
    if (death == run.log.size() && run.log[i] == "不是isPlayer") death = i;
  }
  ASSERT_LT(pickup, run.log.size()) << "the player's hand never took the sword";
  ASSERT_LT(death, run.log.size()) << "the enemy is still standing";
  EXPECT_LT(pickup, death);
  // The blow that killed: the last damage the enemy took, and what dealt it.
  size_t last = death;
  while (last > 0 && !StartsWith(run.log[last], "damage: Enemy1 ")) --last;
  // The backward search stops at 0 when it finds no damage line, so this also keeps `last - 1`
  // inside the log.
  ASSERT_GT(last, 0u);
  // Relies on the hit line standing directly before its damage line: damage at 41 needs the
  // sword's hit at 40.
  EXPECT_EQ(run.log[last - 1], "weapon hit: Enemy1 by SWORD") << "the killing blow was not the sword's";
  EXPECT_EQ(Weapons(run, "weld_breaks"), 0);
}

TEST(WeaponRuns, EnemysPistolHitsThePlayer) {
  engine::testing::TempFolder folder;
  const GameRun run = Play(folder, "demo_weapon_pistol", 1, 20, false);
  ASSERT_TRUE(run.ok);
  bool picked = false, hit = false;
  for (const std::string& line : run.log) {
    picked = picked || StartsWith(line, "pickup: \"Pistol\"");
    // `picked` is updated first, so a bullet hit counts only once a pistol pickup has been logged.
    hit = hit || (picked && line == "weapon hit: Player by BULLET");
  }
  EXPECT_TRUE(picked) << "the enemy never held the pistol";
  EXPECT_TRUE(hit) << "no bullet reached the player";
  EXPECT_GT(Weapons(run, "shots"), 0);
}

TEST(WeaponRuns, WeaponsStayHeldThroughAutoplayBattlesUnlessAWeldBreaks) {
  engine::testing::TempFolder folder;
  for (const int seed : {1, 2}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const GameRun run = Play(folder, "demo_weapons", seed, 60, true);
    // A failed run ends the whole test, so a later seed is not played.
    ASSERT_TRUE(run.ok);
    int drops = 0, broken = 0, downs = 0, deaths = 0;
    for (const std::string& line : run.log) {
      if (!StartsWith(line, "drop: ")) {
        // Adds 1 for either death line, the player's or another fighter's.
        deaths += line == "isPlayer" || line == "不是isPlayer";
        continue;
      }
      ++drops;
      if (line.ends_with("\": its weld broke")) ++broken;
      else if (line.ends_with("\": its holder is down")) ++downs;
      else ADD_FAILURE() << "a drop without a cause: " << line;
    }
    // Without a pickup, the drop checks below could pass with nothing tested.
    EXPECT_GT(Weapons(run, "pickups"), 0);
    EXPECT_EQ(Weapons(run, "drops"), drops) << "every drop is written down with its cause";
    EXPECT_EQ(Weapons(run, "weld_breaks"), broken);
    // An upper bound, since a fallen fighter may have held fewer weapons: 3 deaths allow up to 6
    // such drops.
    EXPECT_LE(downs, 2 * deaths) << "two hands a fighter";
    RecordProperty("weld_breaks", broken);
  }
}

}  // namespace
