// A real level played headless through --script: the kill booster wins it, the report gives the
// result, the kills, the coins, the stars and the next level's key; under --autoplay the run
// ends by itself a few seconds after the end panel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/data/data_text.h"
#include "engine/support/temp_folder.h"
#include "run_binary.h"

namespace {

using engine::DataValue;
using integration::RunGame;

DataValue ReadReport(const std::string& path) {
  std::vector<engine::DataError> errors;
  std::optional<DataValue> doc = engine::ParseDataText(engine::testing::ReadFile(path), path, errors);
  EXPECT_TRUE(doc) << path;
  return doc ? *doc : DataValue::Object();
}

// Preferences of a player who owns one kill booster and has not seen the tutorial's end.
void WritePrefs(const engine::testing::TempFolder& data) {
  std::ofstream(data / "prefs.json") << R"({"floats": {"GAMESPEED": 0.6},
    "ints": {"COIN": 100, "BOOSTER_KILL": 1, "Classic1": 4, "Classicunlocked": 1, "FirstTimePlayGame": 1,
             "NEVERSHOWAGAIN": 1}, "strings": {}, "version": 1})";
}

TEST(LevelFlowRun, TheKillBoosterWinsClassic1AndTheReportShowsStarsCoinsAndTheNextKey) {
  engine::testing::TempFolder data;
  WritePrefs(data);
  const std::string script = data / "win.json";
  std::ofstream(script) << R"([
    {"at": 1.0, "click": "GUI_/panelMission/Card/btnStart"},
    {"at": 5.6, "click": "GUI_/Canvas/btnPause"},
    {"at": 6.0, "click": "GUI_/panelPause/Card/Boosters/SlotKill/AKill_BT"},
    {"at": 9.0, "quit": true}])";
  const std::string report = data / "report.json";
  auto r = RunGame({"--headless", "--assets", integration::RepoAssets(), "--scene", "Classic_1", "--seed", "4",
                    "--data-dir", data.str(), "--script", script, "--seconds", "20", "--report", report});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  DataValue rep = ReadReport(report);
  for (const DataValue& step : rep.Find("steps")->items())
    EXPECT_TRUE(step.Find("ok")->asBool()) << step.Find("step")->asString();
  ASSERT_TRUE(rep.Find("result")->isString());
  EXPECT_EQ(rep.Find("result")->asString(), "win");
  EXPECT_EQ(rep.Find("mode")->asString(), "Classic");
  EXPECT_EQ(rep.Find("level")->asInt(), 1);
  EXPECT_GE(rep.Find("kills")->asInt(), 1);
  // A booster was used: kill all and health left are met, "no booster" is not.
  EXPECT_EQ(rep.Find("stars")->asInt(), 2);
  const DataValue& prefs = *rep.Find("prefs");
  EXPECT_EQ(prefs.Find("Classic1")->asInt(), 2);
  EXPECT_EQ(prefs.Find("Classic2")->asInt(), 4) << "the next level is open";
  EXPECT_EQ(prefs.Find("BOOSTER_KILL")->asInt(), 0);
  EXPECT_EQ(rep.Find("coins")->asInt(), 100 + 10 + 100) << "one kill and two missions";
  EXPECT_EQ(prefs.Find("COIN")->asInt(), rep.Find("coins")->asInt());
}

TEST(LevelFlowRun, AnAutoplayedBattleEndsTheRunAFewSecondsAfterTheEndPanel) {
  engine::testing::TempFolder data;
  WritePrefs(data);
  const std::string report = data / "report.json";
  auto r = RunGame({"--headless", "--assets", integration::RepoAssets(), "--scene", "Classic_1", "--seed", "2",
                    "--data-dir", data.str(), "--autoplay", "--seconds", "120", "--report", report});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  DataValue rep = ReadReport(report);
  EXPECT_EQ(rep.Find("exit")->asString(), "battle-ended");
  ASSERT_TRUE(rep.Find("result")->isString());
  const std::string result = rep.Find("result")->asString();
  EXPECT_TRUE(result == "win" || result == "lose") << result;
  EXPECT_LT(rep.Find("real_time")->asNumber(), 120);
}

}  // namespace
