/*
 * Replaces a file by writing a temporary neighbour, flushing it and renaming it over the target.
 * The flush must come before the rename, or after a power cut the name could point at data that
 * never reached the disk. Failing steps describe themselves in *error, which must not be null.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// Reads errno, so it must run before a later close or unlink can overwrite it.
std::string Failure(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// write may accept only part of the data: if it takes 4 of 10 bytes, the next pass sends the other
// 6. An interrupted call is retried.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Without this the rename itself may be lost in a power cut.
bool SyncFolder(const std::string& folder, std::string* error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = Failure("cannot open the folder", folder);
    return false;
  }
  // Some file systems cannot sync folders (EINVAL); their renames are durable anyway.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) *error = Failure("cannot flush the folder", folder);
  ::close(fd);
  return ok;
}

bool WriteTemp(const std::string& tmp, const std::string& data, std::string* error) {
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = Failure("cannot create", tmp);
    return false;
  }
  bool ok = WriteAll(fd, data);
  if (!ok) *error = Failure("cannot write", tmp);
  if (ok && ::fsync(fd) != 0) {
    *error = Failure("cannot flush", tmp);
    ok = false;
  }
  // Closing happens even after a failure, to release the descriptor, but its error is reported
  // only if no earlier one was.
  if (::close(fd) != 0 && ok) {
    *error = Failure("cannot close", tmp);
    ok = false;
  }
  return ok;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* error) {
  const std::string tmp = path + ".tmp";
  if (!WriteTemp(tmp, data, error)) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    *error = Failure("cannot rename " + tmp + " to", path);
    ::unlink(tmp.c_str());
    return false;
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent path, which means the current folder.
  return SyncFolder(folder.empty() ? "." : folder, error);
}

}  // namespace engine
