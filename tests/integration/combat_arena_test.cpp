// Headless runs of the game in the test arena: real fighters meeting through real contacts.
// - The player steered straight at the enemies by a script: both sides take damage.
// - The autoplay bot over 20 seeds: every battle ends in a win or a loss within its time.
// The runs are separate processes, started together so that the seeds cost little time.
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

struct GameRun {
  std::vector<std::string> args;
  pid_t pid = -1;
  int status = -1;
};

// Starts the game binary with these arguments; the run's output goes to a file in `folder`.
void Start(GameRun& run, const std::string& logFile) {
  run.pid = integration::StartGame(run.args, logFile, logFile);
  ASSERT_GT(run.pid, 0) << RAGBRAWL_BINARY;
}

void Wait(GameRun& run) {
  if (run.pid > 0) waitpid(run.pid, &run.status, 0);
}

bool Succeeded(const GameRun& run) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0; }

// The last lines a run printed, for a failure message.
std::string Tail(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string out;
  for (size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

std::optional<DataValue> ReadReport(const std::string& path) {
  std::vector<engine::DataError> errors;
  return engine::ReadDataFile(path, path, errors);
}

std::vector<std::string> LogLines(const DataValue& report) {
  std::vector<std::string> out;
  if (const DataValue* log = report.Find("log"))
    for (const DataValue& line : log->items()) out.push_back(line.asString());
  return out;
}

// Damage points the report's "damage" field shows for fighters whose name starts with `prefix`.
int DamageTo(const DataValue& report, const std::string& prefix) {
  int total = 0;
  if (const DataValue* damage = report.Find("damage"))
    for (const auto& [fighter, points] : damage->members())
      if (fighter.rfind(prefix, 0) == 0) total += static_cast<int>(points.asInt());
  return total;
}

std::vector<std::string> ArenaArgs(const engine::testing::TempFolder& folder, const std::string& tag, int seed,
                                   double seconds) {
  return integration::HeadlessSceneArgs(folder, "TestArena", tag, seed, seconds);
}

TEST(CombatArena, PlayerSteeredAtTheEnemiesDamagesAndIsDamaged) {
  engine::testing::TempFolder folder;
  {
    std::ofstream script(folder / "charge.json");
    // Full right at the enemies, with the stick tilted up and down now and then to turn.
    script << R"([{"at": 0.0, "axis": "Horizontal", "value": 1},
                  {"at": 3.0, "axis": "Vertical", "value": 0.6},
                  {"at": 3.6, "axis": "Vertical", "value": 0},
                  {"at": 6.0, "axis": "Vertical", "value": -0.6},
                  {"at": 6.6, "axis": "Vertical", "value": 0}])";
  }
  GameRun run;
  run.args = ArenaArgs(folder, "charge", 1, 12);
  run.args.push_back("--script");
  run.args.push_back(folder / "charge.json");
  Start(run, folder / "charge.out");
  Wait(run);
  ASSERT_TRUE(Succeeded(run)) << Tail(folder / "charge.out");
  const std::optional<DataValue> report = ReadReport(folder / "report-charge.json");
  ASSERT_TRUE(report);
  EXPECT_GT(DamageTo(*report, "Player"), 0) << "the player's fighter was never hurt";
  EXPECT_GT(DamageTo(*report, "Enemy"), 0) << "no enemy was ever hurt";
}

// A battle has ended when the player's fighter died, or when all three enemies did.
enum class Outcome { Won, Lost, Stuck };

// Whichever came first: the player's death, or the death of the last of the three enemies.
Outcome Judge(const std::vector<std::string>& log) {
  int enemiesDead = 0;
  for (const std::string& line : log) {
    if (line == "isPlayer") return Outcome::Lost;
    if (line == "不是isPlayer" && ++enemiesDead == 3) return Outcome::Won;
  }
  return Outcome::Stuck;
}

TEST(CombatArena, AutoplayBattlesEndInAWinOrALossOverTwentySeeds) {
  constexpr int kSeeds = 20;
  constexpr double kSeconds = 90;  // simulated; far longer than a battle takes
  engine::testing::TempFolder folder;
  std::vector<GameRun> runs(kSeeds);
  for (int seed = 0; seed < kSeeds; ++seed) {
    const std::string tag = "seed" + std::to_string(seed);
    runs[seed].args = ArenaArgs(folder, tag, seed + 1, kSeconds);
    runs[seed].args.push_back("--autoplay");
  }
  // A few at a time: the machine may have two cores.
  constexpr int kParallel = 4;
  for (int first = 0; first < kSeeds; first += kParallel) {
    const int last = std::min(kSeeds, first + kParallel);
    for (int i = first; i < last; ++i) Start(runs[i], folder / ("seed" + std::to_string(i) + ".out"));
    for (int i = first; i < last; ++i) Wait(runs[i]);
  }
  int won = 0, lost = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed + 1));
    ASSERT_TRUE(Succeeded(runs[seed])) << Tail(folder / ("seed" + std::to_string(seed) + ".out"));
    const std::optional<DataValue> report = ReadReport(folder / ("report-seed" + std::to_string(seed) + ".json"));
    ASSERT_TRUE(report);
    const Outcome outcome = Judge(LogLines(*report));
    EXPECT_NE(outcome, Outcome::Stuck) << "neither side won in " << kSeconds << " s";
    won += outcome == Outcome::Won;
    lost += outcome == Outcome::Lost;
  }
  RecordProperty("won", won);
  RecordProperty("lost", lost);
}

}  // namespace
