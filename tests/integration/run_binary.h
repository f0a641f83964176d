// Runs the built game executable (RAGBRAWL_BINARY) with arguments and collects what it printed.
#pragma once

#include <sys/wait.h>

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

// The repository's assets folder.
inline std::string RepoAssets() { return std::string(RAGBRAWL_SOURCE_DIR) + "/assets"; }

}  // namespace integration
