// The whole game killed at random moments: a --soak run taps through shops, daily rewards,
// options and battles, saving as it goes, and is sent SIGKILL. After each kill the preferences
// file is whole (it loads without a damaged-file error), a level won before the run is still
// won, and the balance is a real one. RAGBRAWL_KILL_ROUNDS sets the number of kills (a few by
// default; docs/RELIABILITY.md has the long run).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/debug.h"
#include "engine/prefs/player_prefs.h"
#include "engine/support/temp_folder.h"
#include "integration/run_binary.h"

namespace integration {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::testing::TempFolder;
using engine::testing::WriteFile;

int Rounds() {
  const char* given = std::getenv("RAGBRAWL_KILL_ROUNDS");
  const int n = given ? std::atoi(given) : 0;
  return n > 0 ? n : 6;
}

pid_t StartSoak(const std::string& dataDir, uint64_t seed) {
  const std::string seedText = std::to_string(seed), assets = RepoAssets();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(RAGBRAWL_BINARY, RAGBRAWL_BINARY, "--headless", "--assets", assets.c_str(), "--data-dir", dataDir.c_str(),
          "--soak", "100000000", "--seed", seedText.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The prefs file's modification time, or none.
fs::file_time_type Stamp(const fs::path& file) {
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(file, ec);
  return ec ? fs::file_time_type::min() : t;
}

TEST(KillTest, AGameKilledAtAnyMomentKeepsAWholeFileAndItsWonLevels) {
  std::mt19937_64 entropy(std::random_device{}());
  const int rounds = Rounds();
  int killedWhileRunning = 0;
  for (int round = 0; round < rounds; ++round) {
    TempFolder dir;
    const fs::path data = dir / "data", prefs = data / "prefs.json";  // NOLINT
    fs::create_directories(data);
    WriteFile(prefs, R"({"version": 1, "ints": {"FirstTimePlayGame": 1, "COIN": 900, "Classic1": 3, "Classicunlocked": 1, "BOOSTER_KILL": 2}})");
    const fs::file_time_type written = Stamp(prefs);
    const uint64_t seed = entropy() % 100000;
    const int delayMs = static_cast<int>(entropy() % 1500);
    SCOPED_TRACE("round " + std::to_string(round) + ": seed " + std::to_string(seed) + ", killed " +
                 std::to_string(delayMs) + " ms after the game's first save");
    const pid_t child = StartSoak(data.string(), seed);
    ASSERT_GT(child, 0);
    // Until the game has saved once (a start-up save or the first tap's), or it ended.
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 60000 && Stamp(prefs) == written; waited += 5) {
      if (waitpid(child, &status, WNOHANG) == child) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself; status " << status;
    ++killedWhileRunning;

    engine::Debug::Capture log;
    PlayerPrefs::Open(data.string());
    for (const engine::LogLine& line : log.lines()) ADD_FAILURE() << "on reading the file after the kill: " << line.text;
    const int level = PlayerPrefs::GetInt("Classic1");
    EXPECT_TRUE(level >= 1 && level <= 3) << "the won level reads " << level;
    EXPECT_GE(PlayerPrefs::GetInt("COIN"), 0);
    EXPECT_GE(PlayerPrefs::GetInt("BOOSTER_KILL"), 0);
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
    PlayerPrefs::ResetInMemory();
  }
  RecordProperty("kills", killedWhileRunning);
}

}  // namespace
}  // namespace integration
