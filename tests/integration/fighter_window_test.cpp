// The player's fighter steered in a real window under Xvfb: held "A" on the keyboard, and a
// mouse drag on the on-screen stick, each run the fighter left (read from the run report).
#include <gtest/gtest.h>

#include <string>

#include "engine/data/data_text.h"
#include "run_binary.h"
#include "window_session.h"

namespace {

class FighterWindowRun : public ::testing::Test {
 protected:
  // Starts the game on the test arena in a 1280x720 window, runs `input` (xdotool commands,
  // with $wid the window) once it shows, and returns the player's x at the end of the run.
  // The input is held until the run ends, so a slow machine (a sanitizer build on two busy
  // cores) still gives the fighter seconds of game time to move.
  double RunWithInput(const std::string& input) {
    integration::WindowSession window(folder.str());
    const bool started =
        window.Start({"--scene", "TestArena", "--seconds", integration::Paced(7), "--data-dir", folder / "data",
                      "--assets", integration::RepoAssets(), "--report", folder / "report.json"});
    if (started) {
      window.Xdotool("sleep 0.5");
      window.Xdotool(input);
    }
    const int status = window.Finish(60);
    log = window.log();
    EXPECT_TRUE(started) << log;
    EXPECT_EQ(status, 0) << log;
    std::vector<engine::DataError> errors;
    auto report = engine::ReadDataFile(folder / "report.json", "report.json", errors);
    if (!report) return 0;
    for (const engine::DataValue& o : report->Find("objects")->items())
      if (o.Find("name")->asString() == "Player") return o.Find("position")->items()[0].asNumber();
    return 0;
  }

  engine::testing::TempFolder folder;
  std::string log;
};

constexpr double kStartX = -14;

TEST_F(FighterWindowRun, HeldKeyRunsThePlayerLeft) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  const double x = RunWithInput("keydown a");
  EXPECT_LT(x, kStartX - 6) << log;
}

TEST_F(FighterWindowRun, MouseDragOnTheStickRunsThePlayerLeft) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  // UI scale 2/3 in a 1280x720 window: the stick's 213-pixel base sits 53 pixels from the
  // left and bottom edges, centred at (160, 560).
  const double x = RunWithInput(R"(mousemove --window "$wid" 160 560 mousedown 1 sleep 0.1 \
          mousemove --window "$wid" 120 560 sleep 0.1 mousemove --window "$wid" 60 560)");
  EXPECT_LT(x, kStartX - 6) << log;
}

}  // namespace
