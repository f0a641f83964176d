// The menu in a real window under Xvfb, played with the keyboard alone: the arrows move the
// focus, Return presses; from the title (past the first start's daily reward) to a running level.
// Each key goes in once the game shows the focus where the step before should have put it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"
#include "window_session.h"

namespace {

using nlohmann::json;

TEST(MenuWindowRun, TheKeyboardAloneReachesARunningLevel) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  engine::testing::TempFolder folder;
  integration::WindowSession window(folder.str());
  auto press = [&window](const char* key) {
    return [&window, key](const json&) { ASSERT_TRUE(window.Key(key)) << window.log(); };
  };
  // Down from the daily reward's claim reaches its Close, Return closes it; on the title Down
  // and Up move the focus away from PLAY and back; Return on PLAY, the campaign, Classic and
  // level 1.
  const std::vector<integration::Gate> gates = {
      {"GUI_/GUIStart/HomeRewards/Daily/winDaily/day1/btn", false, press("Down")},
      {"GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack", false, press("Return")},
      {"GUI_/GUIStart/btnPlay", false, press("Down")},
      {"GUI_/GUIStart/btnEndless", false, press("Up")},
      {"GUI_/GUIStart/btnPlay", false, press("Return")},
      {"GUI_/GUIContinue/Box/btnModes", false, press("Return")},
      {"GUI_/GUISelectMode/Cards/Classic/btnMode", false, press("Return")},
      {"GUI_/GUISelect/Grid/Level1", false, press("Return")},
  };
  json script = integration::GateSteps(gates);
  // The level is up once its first start's tutorial takes the focus.
  script.push_back({{"wait_focus", "canvasTutorial(Clone)/Panel/btnNext"}, {"timeout", 120}});
  script.push_back({{"quit", true}});
  engine::testing::WriteFile(folder / "script.json", script.dump());
  ASSERT_TRUE(
      window.Start({"--seconds", integration::Paced(60), "--data-dir", folder / "data", "--assets",
                    integration::RepoAssets(), "--script", folder / "script.json", "--report", folder / "report.json"}))
      << window.log();
  window.PlayGates(folder / "report.json", gates);
  if (::testing::Test::HasFatalFailure()) return;
  const int status = window.Finish(60);
  const std::string log = window.log();
  ASSERT_EQ(status, 0) << log;
  const auto report = json::parse(engine::testing::ReadFile(folder / "report.json"));
  EXPECT_EQ(report.value("scene", ""), "Classic_1") << log;
  ASSERT_TRUE(report.contains("prefs"));
  EXPECT_EQ(report["prefs"].value("LEVEL_CONTINUE", 0), 1) << "the level's battle started";
}

}  // namespace
