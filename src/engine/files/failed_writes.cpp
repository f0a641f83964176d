/*
 * Keeps a count of consecutive failures per kind and logs only when a run of them starts or ends.
 */
#include "engine/files/failed_writes.h"

#include <map>

#include "engine/core/debug.h"

namespace engine {
namespace {
std::map<std::string, int>& FailuresInARow() {
  static std::map<std::string, int> failures;
  return failures;
}
}  // namespace

bool ReportFailedWrite(const std::string& kind, const std::string& error) {
  // The count rises even when nothing is logged: three failures give one error line, and the next
  // success reports 3.
  if (FailuresInARow()[kind]++ > 0) return false;
  Debug::LogError(kind + ": " + error + " (the game goes on; later failures of " + kind +
                  " are not told until one is written)");
  return true;
}

void ReportWrittenAgain(const std::string& kind) {
  const auto it = FailuresInARow().find(kind);
  // Successes without a preceding failure stay silent.
  if (it == FailuresInARow().end() || it->second == 0) return;
  Debug::Log(kind + ": written again after " + std::to_string(it->second) + " failed write(s)");
  it->second = 0;
}

void ForgetFailedWrites() { FailuresInARow().clear(); }

}  // namespace engine
