// A saved replay played from the menu in a real window under Xvfb, the way a player gets there:
// only what is shown and a tap could reach is pressed, found by its text (the first launch's
// daily reward closed, then REPLAYS, then the replay's row). The row plays the replay in a game
// process of its own, so nothing of the menu run leaks into the battle; the viewer works the
// on-screen 2x button and pauses and resumes with Space; the battle ends as recorded, and the
// menu comes back. Then the last battle of the same run: its menu part goes by unseen (nothing
// drawn, nothing heard) and the battle plays alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/data/data_text.h"
#include "run_binary.h"

namespace {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(ReplayWindowRun, ASavedReplayPlaysFromTheMenu) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "needs xvfb-run";
  engine::testing::TempFolder folder;
  const std::string data = folder / "data";
  // From the menu into the test arena: the whole run is "duel", its battle the last one.
  engine::testing::WriteFile(folder / "battle.json", R"([{"at": 0.5, "scene": "TestArena"}])");
  const integration::RunResult recorded = integration::RunGame(
      {"--headless", "--script", folder / "battle.json", "--autoplay", "--seed", "3", "--seconds", "3", "--data-dir",
       folder / "recording", "--assets", integration::RepoAssets(), "--record", data + "/replays/duel.rbr"});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  const std::string last = engine::testing::ReadFile(folder / "recording/replays/last.rbr");
  ASSERT_NE(last.find("\nbattle "), std::string::npos) << "the battle began after the menu";
  engine::testing::WriteFile(data + "/replays/last.rbr", last);
  engine::testing::WriteFile(folder / "script.json", R"([
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack"},
    {"click_text": "Close"},
    {"wait_clickable": "GUI_/GUIStart/btnReplays"},
    {"click_text": "REPLAYS"},
    {"wait_text": "duel"},
    {"click_text": "duel"},
    {"at": 6.0, "click_text": "LAST BATTLE"}])");
  // The playback's viewer, on its own clock: 2x on the bar, then Space pauses and plays again.
  engine::testing::WriteFile(folder / "viewer.json", R"([
    {"at": 0.3, "click": "ReplayControls/Bar/btnDouble"},
    {"at": 0.8, "key": "Space"},
    {"at": 1.2, "key": "Space"}])");
  const std::string cmd = "xvfb-run -a -s '-screen 0 1280x800x24' " + integration::ShellQuote(RAGBRAWL_BINARY) +
                          " --seconds 10 --data-dir " + integration::ShellQuote(data) + " --assets " +
                          integration::ShellQuote(integration::RepoAssets()) + " --script " +
                          integration::ShellQuote(folder / "script.json") + " --viewer-script " +
                          integration::ShellQuote(folder / "viewer.json") + " --report " +
                          integration::ShellQuote(folder / "report.json") + " > " +
                          integration::ShellQuote(folder / "log") + " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string log = engine::testing::ReadFile(folder / "log");
  ASSERT_EQ(status, 0) << log;
  std::vector<engine::DataError> errors;
  auto report = engine::ReadDataFile(folder / "report.json", "report.json", errors);
  ASSERT_TRUE(report) << log;
  EXPECT_EQ(report->Find("scene")->asString(), "Menu") << "back on the menu after the playback";
  const engine::DataValue* watched = report->Find("replays_watched");
  ASSERT_TRUE(watched && watched->items().size() == 2) << log;
  const char* const files[] = {"duel.rbr", "last.rbr"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i]);
    const engine::DataValue& w = watched->items()[i];
    EXPECT_NE(w.Find("file")->asString().find(files[i]), std::string::npos);
    EXPECT_EQ(w.Find("ended")->asString(), "seconds") << "played to the recording's end";
    EXPECT_EQ(w.Find("played")->asNumber(), 180);
    EXPECT_EQ(w.Find("frames")->asNumber(), 180);
    EXPECT_TRUE(w.Find("diverged_at_frame")->isNull()) << "the same battle as recorded, nothing of the menu run in it";
    EXPECT_EQ(w.Find("exit_status")->asNumber(), 0) << "each of the viewer's steps worked: " << log;
    std::vector<std::string> speeds;
    int lastFrame = -1;
    ASSERT_TRUE(w.Find("speed_changes")) << log;
    for (const engine::DataValue& c : w.Find("speed_changes")->items()) {
      speeds.push_back(c.Find("speed")->asString());
      EXPECT_GE(c.Find("frame")->asNumber(), lastFrame);
      lastFrame = static_cast<int>(c.Find("frame")->asNumber());
    }
    EXPECT_EQ(speeds, (std::vector<std::string>{"double", "paused", "normal"}));
  }
}

}  // namespace
