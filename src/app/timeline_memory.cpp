// The process's memory in every --timeline line, for leak soaks, once per real second:
//   "rss_kb"  resident memory (/proc/self/statm; null where there is no /proc);
//   "heap_kb" bytes the program holds from malloc (in use, mmapped blocks included).
// A leak raises both; heap_kb flat under a rising rss_kb is the allocator keeping freed pages.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "app/timeline.h"

namespace app {

using namespace engine;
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

DataValue HeapKilobytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 m = mallinfo2();
  return DataValue::Int(static_cast<int>((m.uordblks + m.hblkhd) / 1024));
#else
  return DataValue::Null();
#endif
}

}  // namespace

void Timeline::AddMemoryFields() {
  AddField("rss_kb", ResidentKilobytes);
  AddField("heap_kb", HeapKilobytes);
}
}  // namespace app
