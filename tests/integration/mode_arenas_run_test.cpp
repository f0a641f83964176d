// The endless arena and the two-player arenas, played headless through the game executable:
// an endless run under --autoplay keeps bringing enemies in until the player falls and keeps
// the best-kill record; a two-player battle steered by two scripted sticks ends with a winner.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "../engine/support/temp_folder.h"
#include "engine/data/data_text.h"
#include "run_binary.h"

namespace {

using engine::DataValue;

DataValue ParseReport(const std::string& text) {
  std::vector<engine::DataError> errors;
  std::optional<DataValue> doc = engine::ParseDataText(text, "report", errors);
  EXPECT_TRUE(doc) << text.substr(0, 400);
  return doc ? *doc : DataValue::Object();
}

int CountLines(const DataValue& report, const std::string& line) {
  int n = 0;
  if (const DataValue* log = report.Find("log"))
    for (const DataValue& l : log->items()) n += l.asString() == line;
  return n;
}

class ModeArenaRun : public ::testing::Test {
 protected:
  integration::RunResult Run(const std::string& scene, double seconds, std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--headless", "--assets",  integration::RepoAssets(), "--data-dir", folder / "data",       "--scene",
        scene,        "--seconds", std::to_string(seconds),   "--report",   folder / "report.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    integration::RunResult r = integration::RunGame(args);
    report = ParseReport(engine::testing::ReadFile(folder / "report.json"));
    return r;
  }
  engine::testing::TempFolder folder;
  DataValue report;
};

// Five minutes of an endless run: enemies keep coming while the player lives; when the player
// falls the end panel stores the kill count as the best-kill record.
TEST_F(ModeArenaRun, EndlessAutoplayKeepsSpawningAndKeepsTheBestKill) {
  const integration::RunResult r = Run("EndlessMode", 300, {"--autoplay", "--seed", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(report.Find("scene")->asString(), "EndlessMode");
  const int kills = static_cast<int>(report.Find("kills")->asInt());
  EXPECT_GE(kills, 2) << "enemies kept coming in";
  EXPECT_GE(CountLines(report, "不是isPlayer"), kills) << "each replacement answered a kill";
  ASSERT_FALSE(report.Find("result")->isNull()) << "the run ended with the player's fall";
  EXPECT_EQ(report.Find("result")->asString(), "lose");
  const DataValue* best = report.Find("prefs")->Find("BESTKILL");
  ASSERT_NE(best, nullptr) << "the best-kill record is stored";
  EXPECT_EQ(best->asInt(), kills);
  EXPECT_EQ(report.Find("errors")->size(), 0u);
}

// Both players charge, back off and charge again, each on their own pair of axes.
std::string DuelScript() {
  std::string steps = "[";
  for (int round = 0; round < 40; ++round) {
    const double at = 4.5 + round * 2.5;
    const char* sep = round ? ",\n" : "\n";
    // Player 2 (the fighter tagged "Player") starts on the left, player 1 on the right.
    steps += std::string(sep) + "{\"at\": " + std::to_string(at) + ", \"axis\": \"Horizontal\", \"value\": 1}";
    steps += ",\n{\"at\": " + std::to_string(at) + ", \"axis\": \"Horizontal2\", \"value\": -1}";
    steps += ",\n{\"at\": " + std::to_string(at + 1.6) +
             ", \"axis\": \"Vertical\", \"value\": " + (round % 2 ? "0.7" : "-0.7") + "}";
    steps += ",\n{\"at\": " + std::to_string(at + 1.6) +
             ", \"axis\": \"Vertical2\", \"value\": " + (round % 2 ? "-0.7" : "0.7") + "}";
    steps += ",\n{\"at\": " + std::to_string(at + 2.0) + ", \"axis\": \"Vertical\", \"value\": 0}";
    steps += ",\n{\"at\": " + std::to_string(at + 2.0) + ", \"axis\": \"Vertical2\", \"value\": 0}";
  }
  return steps + "]";
}

class DuelRun : public ModeArenaRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(DuelRun, TwoScriptedSticksEndWithAWinner) {
  engine::testing::WriteFile(folder / "duel.json", DuelScript());
  const integration::RunResult r = Run(GetParam(), 100, {"--script", folder / "duel.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const DataValue* result = report.Find("result");
  ASSERT_TRUE(result && !result->isNull()) << "someone won";
  EXPECT_TRUE(result->asString() == "win" || result->asString() == "lose");
  EXPECT_GE(CountLines(report, "双人模式"), 2) << "both markers knew the two-player arena";
  EXPECT_EQ(report.Find("errors")->size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ByArena, DuelRun, ::testing::Values("2 Player", "2PlayerBoxer"), [](const auto& info) {
  return std::string(info.param[0] == '2' && info.param[1] == ' ' ? "Classic" : "Boxer");
});

// VS CPU under --autoplay: the bot is player 2, the computer player 1; the duel runs to its end
// panel, which ends the run with the winner in the report.
struct CpuCase {
  const char* scene;
  const char* level;
};
class CpuDuelRun : public ModeArenaRun, public ::testing::WithParamInterface<CpuCase> {};

TEST_P(CpuDuelRun, TheBotAgainstTheComputerRunsToAWinner) {
  const CpuCase c = GetParam();
  const integration::RunResult r = Run(c.scene, 300, {"--autoplay", "--versus-cpu", c.level, "--seed", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const DataValue* duel = report.Find("duel");
  ASSERT_TRUE(duel && duel->isObject());
  EXPECT_EQ(duel->Find("cpu")->asString(), c.level);
  ASSERT_FALSE(duel->Find("winner")->isNull()) << "the duel ran to its end";
  const int64_t winner = duel->Find("winner")->asInt();
  EXPECT_TRUE(winner == 1 || winner == 2) << winner;
  std::string level = c.level;
  for (char& ch : level) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(CountLines(report, "VS CPU: the second fighter is the computer's (" + level + ")"), 1);
  EXPECT_EQ(CountLines(report, "autoplay: the duel ended (player " + std::to_string(winner) + " won)"), 1);
  EXPECT_EQ(report.Find("exit")->asString(), "battle-ended");
  EXPECT_EQ(report.Find("errors")->size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ByArena, CpuDuelRun,
                         ::testing::Values(CpuCase{"2 Player", "normal"}, CpuCase{"2PlayerBoxer", "hard"},
                                           CpuCase{"2 Player", "easy"}, CpuCase{"2PlayerBoxer", "easy"}),
                         [](const auto& info) {
                           return std::string(info.param.level) + "In" +
                                  (std::string(info.param.scene) == "2PlayerBoxer" ? "Boxer" : "Classic");
                         });

}  // namespace
