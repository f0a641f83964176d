// The store across processes: a restart reads what was saved, and a process killed while
// saving never leaves a torn file or loses a value it had saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/debug.h"
#include "engine/prefs/player_prefs.h"
#include "engine/support/temp_folder.h"

namespace engine {
namespace {

using testing::TempFolder;

// Runs body in a child process; the child's exit status is body's result.
template <typename Body>
pid_t Spawn(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
    Debug::SetEchoToStderr(false);
    _exit(body());
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

class PrefsProcessTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayerPrefs::ResetInMemory(); }
  TempFolder dir;
};

TEST_F(PrefsProcessTest, ValuesSavedByOneProcessAreReadByTheNext) {
  PlayerPrefs::ResetInMemory();
  const pid_t child = Spawn([&] {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("COIN", 350);
    PlayerPrefs::SetFloat("GAMESPEED", 0.7f);
    PlayerPrefs::SetString("MODE_CONTINUE", "Classic");
    return PlayerPrefs::Save() ? 0 : 1;
  });
  ASSERT_GT(child, 0);
  const int status = Wait(child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  EXPECT_FALSE(PlayerPrefs::HasKey("COIN"));  // nothing shared but the file
  PlayerPrefs::Open(dir.str());
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 350);
  EXPECT_EQ(PlayerPrefs::GetFloat("GAMESPEED"), 0.7f);
  EXPECT_EQ(PlayerPrefs::GetString("MODE_CONTINUE"), "Classic");
}

// Saves an ever-growing counter (with its text) until killed, telling the parent after
// each save with one byte down the pipe.
int SaveCounterForever(const std::string& dir, int savedFd) {
  PlayerPrefs::Open(dir);
  int counter = PlayerPrefs::GetInt("counter");
  for (int i = 0; i < 10'000'000; ++i) {
    ++counter;
    PlayerPrefs::SetInt("counter", counter);
    PlayerPrefs::SetString("counter_text", std::to_string(counter));
    if (!PlayerPrefs::Save()) return 2;
    if (write(savedFd, "s", 1) != 1) return 3;
  }
  return 0;
}

// Reads n bytes; false if the writer ended first.
bool ReadBytes(int fd, int n) {
  char buf[256];
  while (n > 0) {
    const ssize_t got = read(fd, buf, std::min<size_t>(sizeof buf, n));
    if (got <= 0) return false;
    n -= static_cast<int>(got);
  }
  return true;
}

TEST_F(PrefsProcessTest, KillDuringSavesLeavesAnIntactFileWithTheLatestCounters) {
  std::random_device entropy;
  int lastSeen = 0;
  for (int round = 0; round < 6; ++round) {
    // Killed after a random number of saves, at a random moment of the save under way.
    const int saves = 1 + static_cast<int>(entropy() % 600);
    const int delayUs = static_cast<int>(entropy() % 1500);
    SCOPED_TRACE("round " + std::to_string(round) + ": killed " + std::to_string(delayUs) + " us after save " +
                 std::to_string(saves));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = Spawn([&] { return SaveCounterForever(dir.str(), fds[1]); });
    ASSERT_GT(child, 0);
    close(fds[1]);
    const bool saved = ReadBytes(fds[0], saves);
    if (saved) usleep(delayUs);
    kill(child, SIGKILL);
    close(fds[0]);
    const int status = Wait(child);
    ASSERT_TRUE(saved) << "the child stopped saving; status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself; status " << status;

    Debug::Capture log;
    PlayerPrefs::Open(dir.str());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    const int counter = PlayerPrefs::GetInt("counter");
    EXPECT_GE(counter, lastSeen + saves);  // every save the child reported is in the file
    EXPECT_EQ(PlayerPrefs::GetString("counter_text"), std::to_string(counter));
    for (const std::string& name : dir.Entries())
      EXPECT_TRUE(name == "prefs.json" || name.starts_with("prefs.json.tmp-")) << name;
    lastSeen = counter;
  }
  RecordProperty("saves", lastSeen);
}

}  // namespace
}  // namespace engine
