// A player who presses START and never touches the stick must lose the first levels: a level
// that standing still wins teaches nothing. Five seeded headless battles a level (without guns a
// seed changes little in a battle nobody steers; tools/balance.py also moves the enemies).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

namespace {

TEST(IdlePlayerRun, StandingStillLosesAtLeastFourBattlesInFiveOfTheFirstLevels) {
  const char* const levels[] = {"Classic_1", "Classic_2", "Classic_3"};
  for (const char* level : levels) {
    int lost = 0;
    std::string results;
    for (int seed = 1; seed <= 5; ++seed) {
      engine::testing::TempFolder folder;
      const std::string script = folder / "idle.json";
      engine::testing::WriteFile(script, R"([
        {"wait_clickable": "canvasTutorial(Clone)/Panel/btnNever", "timeout": 20},
        {"click": "canvasTutorial(Clone)/Panel/btnNever"},
        {"wait_clickable": "GUI_/panelMission/Card/btnStart", "timeout": 20},
        {"click": "GUI_/panelMission/Card/btnStart"}])");
      const auto r = integration::RunGame(
          {"--headless", "--assets", integration::RepoAssets(), "--data-dir", folder / "data", "--scene", level,
           "--script", script, "--seed", std::to_string(seed), "--seconds", "120", "--report", folder / "report.json"});
      ASSERT_EQ(r.exitCode, 0) << level << " seed " << seed << ": " << r.err;
      const auto report = nlohmann::json::parse(engine::testing::ReadFile(folder / "report.json"));
      const auto result = report.value("result", nlohmann::json()).is_string() ? report["result"].get<std::string>()
                                                                               : std::string("none");
      lost += result == "lose";
      results += " " + result;
    }
    EXPECT_GE(lost, 4) << level << ":" << results;
  }
}

}  // namespace
