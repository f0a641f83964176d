// The player's fighter steered in a real window under Xvfb: held "A" on the keyboard, and a
// mouse drag on the on-screen stick, each run the fighter left (read from the run report).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/data/data_text.h"
#include "run_binary.h"

namespace {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

class FighterWindowRun : public ::testing::Test {
 protected:
  // Starts the game on the test arena in a 1280x720 window, runs `input` (xdotool commands,
  // with $wid the window) once it shows, and returns the player's x at the end of the run.
  // The input is held until the run ends, so a slow machine (a sanitizer build on two busy
  // cores) still gives the fighter seconds of game time to move.
  double RunWithInput(const std::string& input) {
    const std::string script = folder / "run.sh";
    engine::testing::WriteFile(script, R"(#!/bin/sh
"$1" --scene TestArena --seconds )" + integration::Paced(7) + R"( --data-dir "$2" --assets "$3" --report "$4" &
game=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ragbrawl$' | head -n 1)
if [ -n "$wid" ]; then
  sleep 0.5
  )" + input + R"(
fi
wait $game
)");
    const std::string cmd = "xvfb-run -a -s '-screen 0 1280x800x24' sh " + integration::ShellQuote(script) + " " +
                            integration::ShellQuote(RAGBRAWL_BINARY) + " " + integration::ShellQuote(folder / "data") +
                            " " + integration::ShellQuote(integration::RepoAssets()) + " " +
                            integration::ShellQuote(folder / "report.json") + " > " +
                            integration::ShellQuote(folder / "log") + " 2>&1";
    const int status = std::system(cmd.c_str());
    log = engine::testing::ReadFile(folder / "log");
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
  if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const double x = RunWithInput(R"(xdotool keydown --window "$wid" a)");
  EXPECT_LT(x, kStartX - 6) << log;
}

TEST_F(FighterWindowRun, MouseDragOnTheStickRunsThePlayerLeft) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  // UI scale 2/3 in a 1280x720 window: the stick's 213-pixel base sits 53 pixels from the
  // left and bottom edges, centred at (160, 560).
  const double x = RunWithInput(R"(xdotool mousemove --window "$wid" 160 560 mousedown 1 sleep 0.1 \
          mousemove --window "$wid" 120 560 sleep 0.1 mousemove --window "$wid" 60 560)");
  EXPECT_LT(x, kStartX - 6) << log;
}

}  // namespace
