// The menu headless from a fresh data folder: the title, the mode list, Classic, level 1; the
// level starts and records itself as the battle to continue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_binary.h"

namespace integration {
namespace {

TEST(MenuRun, FromTheTitleToTheFirstClassicLevel) {
  engine::testing::TempFolder run;
  engine::testing::WriteFile(run / "script.json", R"([
    {"at": 0.5, "click": "GUI_/GUIStart/btnPlay"},
    {"at": 1.0, "click": "GUI_/GUIContinue/Box/btnModes"},
    {"at": 1.5, "click": "GUI_/GUISelectMode/Cards/Classic/btnMode"},
    {"at": 2.0, "click": "GUI_/GUISelect/Grid/Level1"},
    {"at": 4.0, "report": true},
    {"at": 4.1, "quit": true}])");
  const RunResult r = RunGame({"--headless", "--data-dir", run / "data", "--script", run / "script.json", "--report",
                               run / "report.json", "--assets", RepoAssets()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(run / "report.json"));
  for (const auto& step : report["steps"]) EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  EXPECT_EQ(report["scene"], "Classic_1");
  const auto& prefs = report["prefs"];
  EXPECT_EQ(prefs["MODE_CONTINUE"], "Classic");
  EXPECT_EQ(prefs["LEVEL_CONTINUE"], 1);
  EXPECT_EQ(prefs["FirstTimePlayGame"], 1);
  EXPECT_EQ(prefs["Classic1"], 4);
}

}  // namespace
}  // namespace integration
