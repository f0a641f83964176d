// Offers and the exit flow in a real window under Xvfb, pressed by the X server's mouse and
// keyboard: the pause panel's video booster in a level started straight from the command line,
// and the back key on the real menu's title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_binary.h"
#include "window_session.h"

namespace {

using nlohmann::json;

// Matches a whole log line exactly, so a longer line that merely contains the text doesn't count.
// A report without a "log" array throws from at() and fails the test, so it can't pass for "not
// logged" where a caller expects false.
bool Logged(const json& report, const std::string& line) {
  for (const auto& l : report.at("log"))
    if (l.get<std::string>() == line) return true;
  return false;
}

TEST(OffersWindowRun, ThePauseVideoBoosterTakesAMouseClick) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  engine::testing::TempFolder folder;
  std::filesystem::create_directories(folder / "data");
  // The preferences must be on disk before Start, which gets this data folder. BOOSTER_KILL is 0,
  // so the kill slot offers its video instead of an owned booster.
  engine::testing::WriteFile(folder / "data/prefs.json", R"({"version": 1, "ints": {"FirstTimePlayGame": 1,
    "Classic1": 4, "Classicunlocked": 1, "COIN": 100, "BOOSTER_HEALTH": 0, "BOOSTER_STRENGH": 0,
    "BOOSTER_KILL": 0, "NEVERSHOWAGAIN": 1}, "floats": {"GAMESPEED": 0.6}, "strings": {}})");
  integration::WindowSession window(folder.str());
  const std::string report = folder / "report.json";
  const std::string offer = "GUI_/panelPause/Card/Boosters/SlotKill/AKill_Watch";
  // The lambdas hold window and offer by reference, so both must outlive PlayGates. The order is
  // the player's path: each click opens the screen that the next gate names.
  const std::vector<integration::Gate> gates = {
      {"GUI_/panelMission/Card/btnStart", true,
       [&](const json& r) { window.ClickElement(r, "GUI_/panelMission/Card/btnStart"); }},
      {"GUI_/Canvas/btnPause", true, [&](const json& r) { window.ClickElement(r, "GUI_/Canvas/btnPause"); }},
      {offer, true,
       [&](const json& r) {
         // The picture is taken before the click, while the pause panel is still up.
         window.KeepShot("paused");
         window.ClickElement(r, offer);
       }},
      // The kill booster wins the battle; the video it owes plays over the win panel.
      {"DesktopPublisherHost/SponsorCard/btnClose", true,
       [&](const json& r) {
         window.KeepShot("video");
         EXPECT_EQ(r.value("flow_state", ""), "won");
         EXPECT_TRUE(Logged(r, "ADManager:OpenAd->adName is dj_mfzs"));
         // The count stays at 0 because a booster paid for by video spends no stored one. The
         // default of -1 keeps a missing key from passing as 0.
         EXPECT_EQ(r.at("prefs").value("BOOSTER_KILL", -1), 0);
       }},
  };
  // The script is built from the same gates that PlayGates works through, so the two stay in step.
  // Quit goes last, after the steps for every gate.
  json script = integration::GateSteps(gates);
  script.push_back({{"quit", true}});
  engine::testing::WriteFile(folder / "script.json", script.dump());
  ASSERT_TRUE(
      window.Start({"--scene", "Classic_1", "--seconds", integration::Paced(90), "--data-dir", folder / "data",
                    "--assets", integration::RepoAssets(), "--script", folder / "script.json", "--report", report}))
      << window.log();
  window.PlayGates(report, gates, 30);
  // A fatal assertion inside PlayGates or a gate's lambda returns only from that function, so the
  // test has to stop itself here.
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(window.Finish(30), 0) << window.log();
}

TEST(OffersWindowRun, TheBackKeyOnTheMenusTitleRunsTheExitFlow) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  engine::testing::TempFolder folder;
  integration::WindowSession window(folder.str());
  const std::string report = folder / "report.json";
  const std::string no = "Ca(Clone)/PanelExit/Box/btnNo";
  // The title and the No button each appear twice, so a gate's place in the list matters as much
  // as its path.
  const std::vector<integration::Gate> gates = {
      // A first run opens on the daily reward: Escape closes it by its Close.
      {"GUI_/GUIStart/HomeRewards/Daily/winDaily/day1/btn", true,
       [&](const json&) { ASSERT_TRUE(window.Key("Escape")); }},
      {"GUI_/GUIStart/btnPlay", true,
       [&](const json& r) {
         // Checked before the second Escape, because that press is the one meant to log the line.
         EXPECT_FALSE(Logged(r, "ADManager:OpenAd->adName is exit_game")) << "the daily's Close took that press";
         ASSERT_TRUE(window.Key("Escape"));
       }},
      {no, true,
       [&](const json& r) {
         window.KeepShot("exit");
         EXPECT_TRUE(Logged(r, "ADManager:OpenAd->adName is exit_game"));
         EXPECT_TRUE(integration::ScreenElement(r, "GUI_/GUIStart/btnPlay")) << "the title stays under the panel";
         EXPECT_FALSE(integration::ScreenElement(r, "GUI_/GUIExit")) << "one answer to one press";
         window.ClickElement(r, no);
       }},
      {"GUI_/GUIStart/btnPlay", true,
       [&](const json& r) {
         EXPECT_FALSE(integration::ScreenElement(r, "Ca(Clone)/PanelExit")) << "No closed it";
         ASSERT_TRUE(window.Key("Escape"));
       }},
      {no, true,
       [&](const json& r) {
         // The log keeps earlier lines, so Logged would already be true from the first press.
         // Counting tells them apart: one line from the first exit press and one from the second
         // make 2.
         int asked = 0;
         for (const auto& l : r.at("log")) asked += l.get<std::string>() == "ADManager:OpenAd->adName is exit_game";
         EXPECT_EQ(asked, 2) << "every press asks again";
       }},
  };
  json script = integration::GateSteps(gates);
  script.push_back({{"quit", true}});
  engine::testing::WriteFile(folder / "script.json", script.dump());
  ASSERT_TRUE(window.Start({"--seconds", integration::Paced(60), "--data-dir", folder / "data", "--assets",
                            integration::RepoAssets(), "--script", folder / "script.json", "--report", report}))
      << window.log();
  window.PlayGates(report, gates, 20);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(window.Finish(30), 0) << window.log();
}

}  // namespace
