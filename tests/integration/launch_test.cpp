// Starting the game the way a player does: from any folder, without naming the assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "run_binary.h"

namespace integration {
namespace {

TEST(LaunchTest, FindsItsAssetsNextToTheExecutableFromAnotherFolder) {
  engine::testing::TempFolder elsewhere;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(elsewhere.str().c_str()), 0);
  const RunResult r = RunGame(
      {"--headless", "--seconds", "0.5", "--data-dir", elsewhere / "data", "--report", elsewhere / "report.json"});
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(elsewhere / "report.json"));
  EXPECT_EQ(report["scene"], "Menu") << "the first scene of the build list";
  EXPECT_EQ(report["exit"], "seconds");
}

}  // namespace
}  // namespace integration
