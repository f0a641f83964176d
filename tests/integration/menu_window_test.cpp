// The menu in a real window under Xvfb, played with the keyboard alone: the arrows move the
// focus, Return presses; from the title (past the first start's daily reward) to a running level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

namespace {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(MenuWindowRun, TheKeyboardAloneReachesARunningLevel) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  engine::testing::TempFolder folder;
  const std::string script = folder / "run.sh";
  // Down shows the focus (on the daily reward's claim), Down reaches its Close, Return closes it;
  // then Return on Play, Down to the campaign, Return, Return on Classic, Return on level 1.
  engine::testing::WriteFile(script, R"(#!/bin/sh
"$1" --seconds )" + integration::Paced(9) + R"( --data-dir "$2" --assets "$3" --report "$4" &
game=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ragbrawl$' | head -n 1)
if [ -n "$wid" ]; then
  sleep )" + integration::Paced(1.6) + R"(  # the opening fade swallows input for its second
  for k in Down Down Return Return Down Return Return Return; do
    xdotool key --window "$wid" $k
    sleep )" + integration::Paced(0.4) + R"(
  done
fi
wait $game
)");
  const std::string cmd = "xvfb-run -a -s '-screen 0 1280x800x24' sh " + integration::ShellQuote(script) + " " +
                          integration::ShellQuote(RAGBRAWL_BINARY) + " " + integration::ShellQuote(folder / "data") +
                          " " + integration::ShellQuote(integration::RepoAssets()) + " " +
                          integration::ShellQuote(folder / "report.json") + " > " +
                          integration::ShellQuote(folder / "log") + " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string log = engine::testing::ReadFile(folder / "log");
  ASSERT_EQ(status, 0) << log;
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(folder / "report.json"));
  EXPECT_EQ(report.value("scene", ""), "Classic_1") << log;
  ASSERT_TRUE(report.contains("prefs"));
  EXPECT_EQ(report["prefs"].value("LEVEL_CONTINUE", 0), 1) << "the level's battle started";
}

}  // namespace
