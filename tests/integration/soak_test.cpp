// The random-input soak (--soak FRAMES): seeded taps, drags, keys and scene loads across the
// build list with every invariant checked after each frame. A short run holds them all and is
// the same for the same seed; a store that breaks one is caught at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/support/temp_folder.h"
#include "integration/run_binary.h"

namespace integration {
namespace {

using engine::testing::TempFolder;
using engine::testing::WriteFile;

std::vector<std::string> Soak(const TempFolder& dir, const std::string& frames, const std::string& seed) {
  return {"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--soak",
          frames,       "--seed",   seed,         "--report",   "-"};
}

// The summary line of the run's log: "soak: N frames, ... every invariant held".
std::string SummaryOf(const RunResult& r) {
  const size_t at = r.out.find("soak: ");
  if (at == std::string::npos) return "";
  return r.out.substr(at, r.out.find('"', at) - at);
}

TEST(SoakTest, ASeededRunHoldsEveryInvariantAndRepeatsForTheSameSeed) {
  TempFolder a, b;
  const RunResult first = RunGame(Soak(a, "4000", "7"));
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string summary = SummaryOf(first);
  EXPECT_NE(summary.find("4000 frames"), std::string::npos) << first.out;
  EXPECT_NE(summary.find("every invariant held"), std::string::npos) << first.out;
  EXPECT_EQ(summary.find(" 0 clicks"), std::string::npos) << "the soak never tapped anything: " << summary;
  EXPECT_NE(first.out.find("run ended: soak"), std::string::npos) << first.out;
  const RunResult again = RunGame(Soak(b, "4000", "7"));
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(SummaryOf(again), summary);
}

TEST(SoakTest, ABrokenInvariantEndsTheRunWithItsNameAndStatusOne) {
  struct Case {
    const char* ints;
    const char* invariant;
  } cases[] = {
      {R"("COIN": -5)", "coins"},
      {R"("BOOSTER_KILL": -1)", "boosters"},
      {R"("Classic1": 9)", "levels"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "data");
    WriteFile(dir / "data/prefs.json",
              std::string(R"({"version": 1, "ints": {"FirstTimePlayGame": 1, )") + c.ints + "}}");
    const RunResult r = RunGame(Soak(dir, "50", "1"));
    EXPECT_EQ(r.exitCode, 1) << c.ints << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(std::string("frame 0 (Menu): ") + c.invariant + ": "), std::string::npos) << c.ints << "\n"
                                                                                                   << r.out;
    EXPECT_NE(r.out.find("run ended: soak-failed"), std::string::npos) << r.out;
  }
}

TEST(SoakTest, AFrameCountThatIsNotOneOrMoreIsRefused) {
  for (const char* frames : {"0", "-3", "ten", "1e6"}) {
    const RunResult r = RunGame({"--headless", "--soak", frames});
    EXPECT_EQ(r.exitCode, 2) << frames;
    EXPECT_NE(r.err.find("--soak needs a number of frames"), std::string::npos) << frames << ": " << r.err;
  }
}

}  // namespace
}  // namespace integration
