// The exit flow in a real window under Xvfb, on the rewards demo (the scene that carries the
// back and space keys' exit panel): Space on the focused button presses it and opens no exit
// panel, while Escape, once no panel's Close takes it, still opens it.
#include <gtest/gtest.h>

#include <string>

#include "run_binary.h"
#include "window_session.h"

namespace {

using nlohmann::json;

constexpr const char* kPanel = "Ca(Clone)/PanelExit";

TEST(ExitWindowRun, SpacePressesTheFocusedButtonAndOpensNoExitPanel) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  engine::testing::TempFolder folder;
  integration::WindowSession window(folder.str());
  const std::string report = folder / "report.json";
  auto noPanel = [&](const json& r) { EXPECT_FALSE(integration::ScreenElement(r, kPanel)) << "Space opened it too"; };
  const std::vector<integration::Gate> gates = {
      {"HomeRewards/Daily/winDaily/day1/btn", false, [&](const json&) { ASSERT_TRUE(window.Key("space")); }},
      // The claimed daily window closes itself, and the home's first button has the focus.
      {"HomeRewards/LuckyGift/btnOpen", false,
       [&](const json& r) {
         EXPECT_EQ(r["prefs"].value("Day 1", 0), 1) << "Space claimed the day's coins";
         EXPECT_FALSE(integration::ScreenElement(r, "HomeRewards/Daily/winDaily"));
         noPanel(r);
         ASSERT_TRUE(window.Key("Escape"));
       }},
      // Escape opens it, with the focus on Keep playing: a stray Return or Space does not quit.
      {std::string(kPanel) + "/Box/btnNo", false,
       [&](const json& r) { EXPECT_TRUE(integration::ScreenElement(r, kPanel)) << "Escape opens it"; }},
  };
  json script = integration::GateSteps(gates);
  script.push_back({{"quit", true}});
  engine::testing::WriteFile(folder / "script.json", script.dump());
  ASSERT_TRUE(
      window.Start({"--scene", "demo_rewards", "--seconds", integration::Paced(60), "--data-dir", folder / "data",
                    "--assets", integration::RepoAssets(), "--script", folder / "script.json", "--report", report}))
      << window.log();
  window.PlayGates(report, gates, 15);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(window.Finish(30), 0) << window.log();
}

}  // namespace
