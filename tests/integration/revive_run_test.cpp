// The revive video end to end, headless with adverts that are always ready: the player's fighter
// loses a hard level under the bot, the revive offer appears, its video is watched and the
// revived fighter goes on to win.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

namespace {

TEST(ReviveRun, ALostBattleRevivedByTheVideoEndsInAWin) {
  engine::testing::TempFolder folder;
  const std::string script = folder / "revive.json";
  // From the menu (it carries the ad facade across the load) to a hard Gunfight level (the bot
  // wins it about two battles in three).
  engine::testing::WriteFile(script, R"([
    {"at": 1.0, "scene": "Gunfight_9"},
    {"wait_scene": "Gunfight_9", "timeout": 5},
    {"wait_clickable": "GUI_/panelEndgame/Image/Card/btnRevive", "timeout": 120},
    {"click": "GUI_/panelEndgame/Image/Card/btnRevive"}])");
  // The bot does not lose every seed; the first seed it loses is the battle under test.
  for (int seed = 1; seed <= 8; ++seed) {
    const std::string data = folder / ("data" + std::to_string(seed));
    const std::string report = folder / ("report" + std::to_string(seed) + ".json");
    const auto r = integration::RunGame({"--headless", "--assets", integration::RepoAssets(), "--data-dir", data,
                                         "--ads", "ready", "--autoplay", "--seed", std::to_string(seed), "--script",
                                         script, "--seconds", "150", "--report", report});
    const auto json = nlohmann::json::parse(engine::testing::ReadFile(report));
    const auto& steps = json.at("steps");
    ASSERT_EQ(steps.size(), 4u);
    if (!steps[2].value("ok", false)) {
      EXPECT_EQ(json.value("result", ""), "win") << "no revive offer: the bot won seed " << seed;
      continue;
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(steps[3].value("ok", false)) << "the revive button took the click";
    bool watched = false;
    for (const auto& line : json.at("log"))
      watched = watched || line.get<std::string>() == "ADManager:VideoCallBack->level_fail_mfzs_video_success";
    EXPECT_TRUE(watched) << "the revive video was shown and paid";
    EXPECT_EQ(json.value("result", ""), "win") << "the revived fighter won seed " << seed;
    return;
  }
  FAIL() << "the bot won every seed: no battle reached the revive offer";
}

}  // namespace
