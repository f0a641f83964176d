// The process's resident memory in every --timeline line ("rss_kb"), for leak soaks: read
// from /proc once per real second, null where there is no /proc.
#include <unistd.h>

#include <cstdio>

#include "engine/automation/timeline.h"

namespace engine {
namespace {

DataValue ResidentKilobytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return DataValue::Null();
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  if (read != 2) return DataValue::Null();
  return DataValue::Int(static_cast<int>(resident * (sysconf(_SC_PAGESIZE) / 1024)));
}

const bool kOnTimeline = Timeline::AddField("rss_kb", ResidentKilobytes);

}  // namespace
}  // namespace engine
