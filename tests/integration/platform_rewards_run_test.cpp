// The title screen's rewards headless, from a fresh install, with the desktop host answering
// as told: the daily reward is claimed and a free-coins video pays 500 coins, seen in the report.
#include <gtest/gtest.h>

#include "engine/data/data_text.h"
#include "run_binary.h"

namespace {

using engine::DataValue;

// One headless run of the rewards demo in a fresh data folder.
struct RewardsRunTest {
  DataValue Run(const std::string& ads, const std::string& script) {
    engine::testing::WriteFile(folder / "script.json", script);
    result =
        integration::RunGame({"--headless", "--assets", integration::RepoAssets(), "--data-dir", folder / "data",
                              "--ads", ads, "--script", folder / "script.json", "--report", folder / "report.json"});
    std::vector<engine::DataError> errors;
    auto doc = engine::ParseDataText(engine::testing::ReadFile(folder / "report.json"), "report", errors);
    EXPECT_TRUE(doc) << result.err;
    return doc ? *doc : DataValue::Object();
  }
  static int Pref(const DataValue& report, const std::string& key) {
    const DataValue* v = report.Find("prefs")->Find(key);
    return v ? v->asInt() : -1;
  }
  static bool Logged(const DataValue& report, const std::string& line) {
    for (const DataValue& l : report.Find("log")->items())
      if (l.asString().find(line) != std::string::npos) return true;
    return false;
  }
  engine::testing::TempFolder folder;
  integration::RunResult result;
};

constexpr const char* kScript = R"([
  {"at": 1.5, "click": "GUI_/GUIStart/HomeRewards/Daily/winDaily/day1/btn"},
  {"at": 2.0, "report": true},
  {"at": 3.5, "click": "GUI_/GUIStart/HomeRewards/FreeCoins/btnWatch"},
  {"at": 4.5, "quit": true}])";

TEST(RewardsRun, ClaimsTheDailyRewardAndAWatchedVideoPays500) {
  RewardsRunTest t;
  const DataValue report = t.Run("ready", kScript);
  ASSERT_EQ(t.result.exitCode, 0) << t.result.err;
  for (const DataValue& step : report.Find("steps")->items()) EXPECT_TRUE(step.Find("ok")->asBool()) << t.result.err;
  EXPECT_EQ(RewardsRunTest::Pref(report, "Day 1"), 1);
  EXPECT_EQ(RewardsRunTest::Pref(report, "COIN"), 100 + 100 + 500)
      << "100 of the first run, 100 for day 1, 500 for the video";
  EXPECT_EQ(RewardsRunTest::Pref(report, "WATCHADNUM"), 4);
  EXPECT_TRUE(RewardsRunTest::Logged(report, "ADManager:VideoCallBack->home_mfzs_video_success"));
}

TEST(RewardsRun, AVideoClosedEarlyOrNeverReadyPaysNothing) {
  for (const char* ads : {"fail", "unready"}) {
    RewardsRunTest t;
    const DataValue report = t.Run(ads, kScript);
    const auto& steps = report.Find("steps")->items();
    ASSERT_EQ(steps.size(), 4u) << t.result.err;
    EXPECT_EQ(steps[2].Find("ok")->asBool(), ads == std::string("fail")) << ads;
    EXPECT_EQ(RewardsRunTest::Pref(report, "COIN"), 200) << ads << ": only the daily reward";
    // Not ready: the free-coins offer never shows, so its click is a failed step.
    EXPECT_EQ(RewardsRunTest::Pref(report, "WATCHADNUM"), ads == std::string("fail") ? 4 : 5) << ads;
  }
}

}  // namespace
