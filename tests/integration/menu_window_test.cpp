// The menu in a real window under Xvfb, played with the keyboard alone: the arrows move the
// focus, Return presses; from the title (past the first start's daily reward) to a running level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"
#include "window_session.h"

namespace {

TEST(MenuWindowRun, TheKeyboardAloneReachesARunningLevel) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  engine::testing::TempFolder folder;
  integration::WindowSession window(folder.str());
  ASSERT_TRUE(window.Start({"--seconds", integration::Paced(9), "--data-dir", folder / "data", "--assets",
                            integration::RepoAssets(), "--report", folder / "report.json"}))
      << window.log();
  // Down shows the focus (on the daily reward's claim), Down reaches its Close, Return closes it;
  // then Return on Play, Down to the campaign, Return, Return on Classic, Return on level 1.
  window.Xdotool("sleep " + integration::Paced(1.6));  // the opening fade swallows input for its second
  for (const char* k : {"Down", "Down", "Return", "Return", "Down", "Return", "Return", "Return"}) {
    window.Key(k);
    window.Xdotool("sleep " + integration::Paced(0.4));
  }
  const int status = window.Finish(60);
  const std::string log = window.log();
  ASSERT_EQ(status, 0) << log;
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(folder / "report.json"));
  EXPECT_EQ(report.value("scene", ""), "Classic_1") << log;
  ASSERT_TRUE(report.contains("prefs"));
  EXPECT_EQ(report["prefs"].value("LEVEL_CONTINUE", 0), 1) << "the level's battle started";
}

}  // namespace
