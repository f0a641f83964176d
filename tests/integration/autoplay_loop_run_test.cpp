// --autoplay-loop, the long-run player: the bot answers every end panel and plays on, the next
// level after a win and the same one after a loss or after the campaign's last level, until
// --seconds runs out. The log names each battle; the report counts them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/data/data_text.h"
#include "engine/support/temp_folder.h"
#include "integration/run_binary.h"

namespace integration {
namespace {

using engine::DataValue;
using engine::testing::TempFolder;

struct Battle {
  bool won;
  std::string scene, then;  // then: "next level" or "restart"
};

// "autoplay: battle N ended (win) in Classic_1; next level" lines, in order (a stand-off given
// up: "battle N given up (nobody hurt for 60 s) in Classic_1; restart").
std::vector<Battle> Battles(const std::string& log) {
  static const std::regex line(
      R"(autoplay: battle (\d+) (ended \((win|lose)\)|given up \([^)]*\)) in ([^;]+); (next level|restart))");
  std::vector<Battle> out;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(std::stoi((*it)[1]), static_cast<int>(out.size()) + 1) << "battles are numbered in order";
    out.push_back({(*it)[3] == "win", (*it)[4], (*it)[5]});
  }
  return out;
}

// The scene after a battle: the next level of the campaign (Classic_9 -> Classic_10), or the same.
std::string LevelAfter(const std::string& scene) {
  const size_t cut = scene.rfind('_');
  return scene.substr(0, cut + 1) + std::to_string(std::stoi(scene.substr(cut + 1)) + 1);
}

TEST(AutoplayLoopRun, EveryEndPanelIsAnsweredAndTheNextBattleIsTheRightOne) {
  struct Case {
    const char* scene;
    bool campaignEnd;  // no level follows: every battle is played again
  } cases[] = {{"Classic_1", false}, {"Gunfight_10", true}, {"EndlessMode", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TempFolder dir;
    const RunResult r =
        RunGame({"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--scene", c.scene,
                 "--autoplay-loop", "--seconds", "150", "--seed", "1", "--report", dir / "report.json", "--verbose"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("run ended: seconds"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("error: "), std::string::npos) << r.err;
    const std::vector<Battle> battles = Battles(r.err);
    ASSERT_GE(battles.size(), 2u) << r.err;
    EXPECT_EQ(battles.front().scene, c.scene);
    int won = 0;
    for (size_t i = 0; i < battles.size(); ++i) {
      const Battle& b = battles[i];
      won += b.won;
      const bool next = b.won && !c.campaignEnd;
      EXPECT_EQ(b.then, next ? "next level" : "restart") << "battle " << i + 1 << " in " << b.scene;
      if (i + 1 < battles.size()) {
        EXPECT_EQ(battles[i + 1].scene, next ? LevelAfter(b.scene) : b.scene) << "after battle " << i + 1;
      }
    }
    std::vector<engine::DataError> errors;
    const auto report = engine::ParseDataText(engine::testing::ReadFile(dir / "report.json"), "report", errors);
    ASSERT_TRUE(report) << r.err;
    const DataValue* counted = report->Find("autoplay_battles");
    ASSERT_TRUE(counted && counted->Find("ended")) << engine::WriteDataText(*report, 1);
    EXPECT_EQ(counted->Find("ended")->asInt(), static_cast<int>(battles.size()));
    EXPECT_EQ(counted->Find("won")->asInt(), won);
  }
}

}  // namespace
}  // namespace integration
