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

// The terminal shows warnings and errors; the advert and debug lines go to the data folder's log
// (and to the terminal as well with --verbose). A missing scene is an error: on the terminal.
TEST(LaunchTest, TheTerminalGetsWarningsAndErrorsOnlyUnlessVerbose) {
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    engine::testing::TempFolder dir;
    engine::testing::WriteFile(dir / "s.json", R"([{"at": 0.2, "scene": "NoSuchScene"}])");
    std::vector<std::string> args = {"--headless", "--assets",   RepoAssets(), "--seconds",   "1",
                                     "--data-dir", dir / "data", "--script",   dir / "s.json"};
    if (verbose) args.push_back("--verbose");
    const RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const std::string log = engine::testing::ReadFile(dir / "data/log.txt");
    EXPECT_NE(log.find("ADManager:"), std::string::npos) << "the advert lines are in the log file";
    EXPECT_NE(log.find("run ended: seconds"), std::string::npos);
    EXPECT_EQ(r.err.find("ADManager:") != std::string::npos, verbose) << r.err;
    EXPECT_EQ(r.err.find("run ended: seconds") != std::string::npos, verbose) << r.err;
    EXPECT_NE(r.err.find("NoSuchScene"), std::string::npos) << "errors always reach the terminal";
  }
}

}  // namespace
}  // namespace integration
