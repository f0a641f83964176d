// The menu headless from a fresh data folder: the title, the mode list, Classic, level 1; the
// level starts and records itself as the battle to continue. And the title's wardrobe and sandbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_binary.h"

namespace integration {
namespace {

constexpr const char* kFirstRunDone = R"({"version": 1, "ints": {"FirstTimePlayGame": 1}})";

// Runs the script from the title with these preferences (none: a fresh folder) and extra
// arguments; every step must pass. The report at its end.
nlohmann::json Walk(const char* script, const char* prefs = nullptr, const std::vector<std::string>& extra = {}) {
  engine::testing::TempFolder run;
  if (prefs) {
    std::filesystem::create_directories(run / "data");
    engine::testing::WriteFile(run / "data/prefs.json", prefs);
  }
  engine::testing::WriteFile(run / "script.json", script);
  std::vector<std::string> args = {"--headless", "--data-dir",        run / "data", "--script",  run / "script.json",
                                   "--report",   run / "report.json", "--assets",   RepoAssets()};
  args.insert(args.end(), extra.begin(), extra.end());
  const RunResult r = RunGame(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(run / "report.json"));
  for (const auto& step : report["steps"]) EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  return report;
}

TEST(MenuRun, FromTheTitleToTheFirstClassicLevel) {
  const auto report = Walk(R"([
    {"at": 0.5, "click": "GUI_/GUIStart/btnPlay"},
    {"at": 1.0, "click": "GUI_/GUIContinue/Box/btnModes"},
    {"at": 1.5, "click": "GUI_/GUISelectMode/Cards/Classic/btnMode"},
    {"at": 2.0, "click": "GUI_/GUISelect/Grid/Level1"},
    {"at": 4.0, "report": true},
    {"at": 4.1, "quit": true}])");
  EXPECT_EQ(report["scene"], "Classic_1");
  const auto& prefs = report["prefs"];
  EXPECT_EQ(prefs["MODE_CONTINUE"], "Classic");
  EXPECT_EQ(prefs["LEVEL_CONTINUE"], 1);
  EXPECT_EQ(prefs["FirstTimePlayGame"], 1);
  EXPECT_EQ(prefs["Classic1"], 4);
}

// The wardrobe, the sandbox and VS CPU reached from the title by their words (after the day's
// reward panel is closed): a colour set bought and worn (saved), the sandbox opened, a sword
// dropped, back to the title (the unclaimed reward is offered again), and a boxing duel against
// the hard computer.
TEST(MenuRun, TheWardrobeSandboxAndVersusCpuFromTheTitle) {
  const auto report = Walk(R"([
    {"wait_text": "CLAIM", "timeout": 5},
    {"at": 1.5, "click_text": "Close"},
    {"at": 2.5, "click_text": "WARDROBE"},
    {"at": 3.0, "click": "GUI_/GUIWardrobe/Box/Colours/Colour2"},
    {"at": 3.5, "click": "GUI_/GUIWardrobe/btnBack"},
    {"at": 4.0, "click_text": "SANDBOX"},
    {"wait_scene": "Sandbox", "timeout": 5},
    {"click_text": "SWORD"},
    {"at": 7.0, "click_text": "MENU"},
    {"wait_scene": "Menu", "timeout": 5},
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack", "timeout": 5},
    {"click_text": "Close"},
    {"wait_clickable": "GUI_/GUIStart/btnMultiplayer", "timeout": 5},
    {"click_text": "2 PLAYERS"},
    {"wait_clickable": "GUI_/GUIMultiplayer/Box/btnVsCpu", "timeout": 2},
    {"click_text": "VS CPU"},
    {"wait_clickable": "GUI_/GUIVsCpu/Box/btnBoxersHard", "timeout": 2},
    {"click_text": "BOXERS  HARD"},
    {"wait_scene": "2PlayerBoxer", "timeout": 5},
    {"report": true},
    {"quit": true}])",
                           R"({"version": 1, "ints": {"FirstTimePlayGame": 1, "COIN": 500}})");
  const auto& prefs = report["prefs"];
  EXPECT_EQ(prefs["COIN"], 200);
  EXPECT_EQ(prefs["LOOK_COLOUR"], 2);
  EXPECT_EQ(prefs["LOOKS_COLOURS"], 4);
  EXPECT_EQ(report["duel"]["cpu"], "hard");
}

// EASY from the VS CPU panel: the newcomer bot takes the second fighter, not the enemy AI.
TEST(MenuRun, VersusCpuEasyFromThePanel) {
  const auto report = Walk(R"([
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack", "timeout": 5},
    {"click_text": "Close"},
    {"wait_clickable": "GUI_/GUIStart/btnMultiplayer", "timeout": 5},
    {"click_text": "2 PLAYERS"},
    {"wait_clickable": "GUI_/GUIMultiplayer/Box/btnVsCpu", "timeout": 2},
    {"click_text": "VS CPU"},
    {"wait_clickable": "GUI_/GUIVsCpu/Box/btnSticksEasy", "timeout": 2},
    {"click_text": "STICKS  EASY"},
    {"wait_scene": "2 Player", "timeout": 5},
    {"wait_text": "CPU EASY", "timeout": 2},
    {"report": true},
    {"quit": true}])",
                           kFirstRunDone);
  EXPECT_EQ(report["duel"]["cpu"], "easy");
  EXPECT_TRUE(report["errors"].empty()) << report["errors"];
}

// A match of three rounds against the computer, chosen on the two-player panel, with the bot as
// player 2: the arena loads again after each round until one side has two, and the run ends at the
// end panel with the match in the report.
TEST(MenuRun, AMatchOfThreeRoundsAgainstTheComputer) {
  const auto report = Walk(R"([
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack", "timeout": 5},
    {"click_text": "Close"},
    {"wait_clickable": "GUI_/GUIStart/btnMultiplayer", "timeout": 5},
    {"click_text": "2 PLAYERS"},
    {"wait_clickable": "GUI_/GUIMultiplayer/Box/btnBestOf", "timeout": 2},
    {"click_text": "BEST OF 1"},
    {"click_text": "VS CPU"},
    {"wait_clickable": "GUI_/GUIVsCpu/Box/btnSticksNormal", "timeout": 2},
    {"click_text": "STICKS  NORMAL"},
    {"wait_scene": "2 Player", "timeout": 5}])",
                           kFirstRunDone, {"--autoplay", "--seed", "3"});
  EXPECT_EQ(report["exit"], "battle-ended");
  const auto& duel = report["duel"];
  EXPECT_EQ(duel["cpu"], "normal");
  EXPECT_EQ(duel["best_of"], 3);
  const int winner = duel["winner"].get<int>(), p1 = duel["score"][0].get<int>(), p2 = duel["score"][1].get<int>();
  EXPECT_EQ(winner == 1 ? p1 : p2, 2) << "the match ends at two rounds";
  EXPECT_LT(winner == 1 ? p2 : p1, 2);
}

}  // namespace
}  // namespace integration
