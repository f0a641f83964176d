// Runs the built game executable (RAGBRAWL_BINARY) with arguments and collects what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/support/temp_folder.h"

namespace integration {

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
