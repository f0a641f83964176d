// Runs the built game executable (RAGBRAWL_BINARY) with arguments and collects what it printed.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/support/temp_folder.h"

namespace integration {

// How much slower a window run paces its real-time waits: a sanitizer build draws a few frames a
// second, so the window tests give each step and the whole run three times as long there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kWindowPace = 3;
#else
inline constexpr double kWindowPace = 1;
#endif
// Seconds scaled by kWindowPace, as shell text.
inline std::string Paced(double seconds) { return std::to_string(seconds * kWindowPace); }

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline RunResult RunGame(const std::vector<std::string>& args) {
  engine::testing::TempFolder io;
  std::string command = ShellQuote(RAGBRAWL_BINARY);
  for (const std::string& a : args) command += " " + ShellQuote(a);
  command += " > " + ShellQuote(io / "out") + " 2> " + ShellQuote(io / "err") + " < /dev/null";
  const int status = std::system(command.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = engine::testing::ReadFile(io / "out");
  r.err = engine::testing::ReadFile(io / "err");
  return r;
}

// Starts the game executable in the background with these arguments, its standard output and
// error written to the files `out` and `err` (one file when they are the same path). The pid, or -1
// if it could not be started.
inline pid_t StartGame(std::vector<std::string> args, const std::string& out, const std::string& err) {
  args.insert(args.begin(), RAGBRAWL_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err == out) posix_spawn_file_actions_adddup2(&io, 1, 2);
  else posix_spawn_file_actions_addopen(&io, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, RAGBRAWL_BINARY, &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  return spawned == 0 ? pid : -1;
}

// The repository's assets folder.
inline std::string RepoAssets() { return std::string(RAGBRAWL_SOURCE_DIR) + "/assets"; }

// A headless run of `scene` on the repository's assets, its data folder and report in `folder`
// under names made from `tag`.
inline std::vector<std::string> HeadlessSceneArgs(const engine::testing::TempFolder& folder, const std::string& scene,
                                                  const std::string& tag, int seed, double seconds) {
  return {"--headless",
          "--scene",
          scene,
          "--seconds",
          std::to_string(seconds),
          "--seed",
          std::to_string(seed),
          "--assets",
          RepoAssets(),
          "--data-dir",
          folder / ("data-" + tag),
          "--report",
          folder / ("report-" + tag + ".json")};
}

}  // namespace integration
