/*
 * Fills closed descriptors 0 to 2 with /dev/null and remembers whether output was open beforehand.
 */
#include "engine/files/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

bool g_reserved = false;
bool g_stdoutOpen = true;

}  // namespace

void ReserveStandardStreams() {
  if (g_reserved) return;
  g_reserved = true;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    if (fd == 1) g_stdoutOpen = false;
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open returns the lowest free number, usually fd itself, and then nothing needs moving.
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

bool StandardOutputIsOpen() { return g_stdoutOpen; }

}  // namespace engine
