// The content a player meets: every scene of the build list plays headless under the bot without
// an error line, and a first launch reaches the second Classic level through the menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/data_text.h"
#include "engine/support/temp_folder.h"
#include "run_binary.h"

namespace {

using engine::DataValue;
using integration::RunGame;

std::vector<std::string> BuildList() {
  std::vector<engine::DataError> errors;
  auto list = engine::ReadDataFile(integration::RepoAssets() + "/settings/build.json", "build.json", errors);
  std::vector<std::string> names;
  if (!list || !list->Find("scenes")) return names;
  for (const DataValue& name : list->Find("scenes")->items()) names.push_back(name.asString());
  return names;
}

DataValue ReadReport(const std::string& path) {
  std::vector<engine::DataError> errors;
  std::optional<DataValue> doc = engine::ParseDataText(engine::testing::ReadFile(path), path, errors);
  EXPECT_TRUE(doc) << path;
  return doc ? *doc : DataValue::Object();
}

// Lines of standard error that the game wrote as errors.
std::vector<std::string> ErrorLines(const std::string& err) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(start, end - start);
    if (line.rfind("error", 0) == 0 || line.find("ERROR") != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

class BuildListSceneTest : public ::testing::TestWithParam<std::string> {};

TEST(BuildListTest, HoldsEveryCampaignLevel) {
  const std::vector<std::string> names = BuildList();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], "Menu");
  // The mode catalogue's level counts: Classic 15, Blades 12, Gunfight 10.
  for (const auto& [mode, levels] :
       std::vector<std::pair<std::string, int>>{{"Classic", 15}, {"Blades", 12}, {"Gunfight", 10}})
    for (int n = 1; n <= levels; ++n)
      EXPECT_NE(std::find(names.begin(), names.end(), mode + "_" + std::to_string(n)), names.end())
          << mode << "_" << n << " is missing from the build list";
}

TEST_P(BuildListSceneTest, PlaysThirtySecondsUnderTheBotWithoutAnError) {
  engine::testing::TempFolder folder;
  const integration::RunResult r =
      RunGame({"--headless", "--autoplay", "--assets", integration::RepoAssets(), "--data-dir", folder / "data",
               "--scene", GetParam(), "--seconds", "30", "--seed", "7", "--report", folder / "report.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const DataValue report = ReadReport(folder / "report.json");
  ASSERT_NE(report.Find("scene"), nullptr) << r.err;
  EXPECT_EQ(report.Find("scene")->asString(), GetParam());
  EXPECT_EQ(report.Find("errors")->size(), 0u) << r.err;
  EXPECT_TRUE(ErrorLines(r.err).empty()) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Scenes, BuildListSceneTest, ::testing::ValuesIn(BuildList()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// First launch: the daily reward, PLAY, CAMPAIGN, Classic, level 1, a win by the bot, NEXT, and
// level 2 is the scene that runs. The report taken at the end panel and the one at the end both
// hold coins and stars by the rules: 100 to start, 100 from day 1, 10 for the first kill and 50
// per mission met.
TEST(FreshCampaignTest, FromTheTitleThroughAWinToTheNextLevel) {
  engine::testing::TempFolder folder;
  engine::testing::WriteFile(folder / "script.json", R"([
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/day1/btn", "timeout": 5},
    {"click_text": "CLAIM"},
    {"wait_clickable": "GUI_/GUIStart/btnPlay", "timeout": 5},
    {"click_text": "PLAY"},
    {"wait_clickable": "GUI_/GUIContinue/Box/btnModes", "timeout": 5},
    {"click_text": "CAMPAIGN"},
    {"wait_text": "CHOOSE A MODE", "timeout": 5},
    {"wait_clickable": "GUI_/GUISelectMode/Cards/Classic/btnMode", "timeout": 5},
    {"at": 6, "click": "GUI_/GUISelectMode/Cards/Classic/btnMode"},
    {"wait_clickable": "GUI_/GUISelect/Grid/Level1", "timeout": 5},
    {"click": "GUI_/GUISelect/Grid/Level1"},
    {"wait_scene": "Classic_1", "timeout": 10},
    {"wait_clickable": "GUI_/panelEndgame/Card/Normal/btnNext", "timeout": 90},
    {"report": true},
    {"click": "GUI_/panelEndgame/Card/Normal/btnNext"},
    {"wait_scene": "Classic_2", "timeout": 10},
    {"quit": true}])");
  const integration::RunResult r = RunGame(
      {"--headless", "--autoplay", "--seed", "1", "--assets", integration::RepoAssets(), "--data-dir", folder / "data",
       "--script", folder / "script.json", "--report", folder / "report.json", "--seconds", "150"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const DataValue report = ReadReport(folder / "report.json");
  EXPECT_EQ(report.Find("failed_steps")->asInt(), 0) << engine::WriteDataText(*report.Find("steps"), 1);
  EXPECT_EQ(report.Find("scene")->asString(), "Classic_2");
  EXPECT_EQ(report.Find("result")->asString(), "win");
  EXPECT_EQ(report.Find("mode")->asString(), "Classic");
  const DataValue* prefs = report.Find("prefs");
  ASSERT_NE(prefs, nullptr);
  int missions = 0;
  for (const char* m : {"Classic1MissionA", "Classic1MissionB", "Classic1MissionC"})
    if (prefs->Find(m)) missions += prefs->Find(m)->asInt();
  EXPECT_GE(missions, 1) << "the first level's missions are met by any win";
  EXPECT_EQ(prefs->Find("Classic1")->asInt(), missions) << "stars: one per mission met";
  EXPECT_EQ(prefs->Find("Classic2")->asInt(), 4) << "the second level is unlocked, with no stars yet";
  EXPECT_EQ(report.Find("coins")->asInt(), 100 + 100 + 10 + 50 * missions);
}

}  // namespace
