/*
 * Replaces whole files by way of a temporary sibling and a rename, and reads regular files up to a
 * size limit. A write first resolves symbolic links, then looks at what stands at the end, and
 * only then chooses between refusing, writing straight into it, or the temporary file. The helpers
 * return false with the failed step in *error, and the public functions pass that on.
 */
#include "engine/files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as the kernel's own limit for a path

// Reads errno, so it has to run before any cleanup call such as close or unlink can overwrite it.
std::string Failure(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// write may take only part of the data, so the loop goes on from the count already done; a signal
// that interrupts it just repeats the call.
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

// O_TRUNC reuses a leftover of the same name, and O_NOFOLLOW makes the open fail if that name is a
// symbolic link. The mode applies only when the file is created.
bool WriteTemp(const std::string& tmp, const std::string& data, mode_t mode, std::string* error) {
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) {
    *error = Failure("cannot create", tmp);
    return false;
  }
  bool ok = WriteAll(fd, data);
  if (!ok) *error = Failure("cannot write", tmp);
  // The data must be on the disk before the caller renames; otherwise a power cut could leave the
  // new name on an incomplete file.
  if (ok && ::fsync(fd) != 0) {
    *error = Failure("cannot flush", tmp);
    ok = false;
  }
  // close can still report a write error. The check on ok keeps the message of an earlier failure.
  if (::close(fd) != 0 && ok) {
    *error = Failure("cannot close", tmp);
    ok = false;
  }
  return ok;
}

// The path at the end of path's symbolic links; false with *error for a loop.
bool FollowLinks(const std::string& path, std::string& target, std::string* error) {
  fs::path p = path;
  // Follows up to 40 links: with exactly 40, the pass with hops at 40 finds the target, while a
  // 41st link ends in the error below.
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    // A path that cannot be examined counts as the end, so a missing file, or the missing target
    // of a link, is returned as the place to create.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = p.string();
      return true;
    }
    std::error_code ec;
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) {
      *error = "cannot read the link " + p.string() + ": " + ec.message();
      return false;
    }
    // A relative link is resolved from the folder that holds it: /a/b pointing to c gives /a/c.
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  *error = "too many symbolic links at " + path;
  return false;
}

// Writes into a FIFO or a character device as it is; a FIFO nobody reads is refused, not waited on.
bool WriteThrough(const std::string& path, bool fifo, const std::string& data, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0));
  if (fd < 0) {
    *error = errno == ENXIO ? "nothing reads the FIFO " + path : Failure("cannot open", path);
    return false;
  }
  // Non-blocking mode was needed only for the open, which then fails with ENXIO when there is no
  // reader. With it left on, a full pipe would make write fail with EAGAIN instead of waiting.
  if (fifo) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool ok = WriteAll(fd, data);
  if (!ok) *error = Failure("cannot write", path);
  ::close(fd);
  return ok;
}

}  // namespace

std::string AtomicTempPath(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

// Goes by the process id at the end of the name. A folder that cannot be listed ends the loop
// quietly through ec.
void RemoveStaleTempFiles(const std::string& path) {
  const fs::path p = path;
  const std::string prefix = p.filename().string() + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(p.parent_path().empty() ? "." : p.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    char* rest = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &rest, 10);
    // The whole rest must be a positive number: for save.dat, the name save.dat.tmp-123 qualifies,
    // while save.dat.tmp-123x and save.dat.tmp- are left alone.
    if (pid <= 0 || *rest != '\0') continue;
    // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
    // gone; EPERM means it runs under another user, so its file stays.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
  }
}

bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* error, SpecialFiles special) {
  std::string target;
  if (!FollowLinks(path, target, error)) return false;
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    const bool fifo = S_ISFIFO(st.st_mode);
    if (fifo || S_ISCHR(st.st_mode)) {
      if (special == SpecialFiles::WriteThrough) return WriteThrough(target, fifo, data, error);
      *error = target + " is a " + (fifo ? "FIFO" : "device") + ", not a regular file: it is not replaced";
      return false;
    }
    // Folders, sockets and block devices end here.
    if (!S_ISREG(st.st_mode)) {
      *error = target + " is not a regular file: it is not replaced";
      return false;
    }
    mode = st.st_mode & 07777;  // a replaced file keeps its permissions
  }
  // Built from the resolved target, not from path, so both names share a folder and rename
  // replaces the file rather than the link.
  const std::string tmp = AtomicTempPath(target);
  if (!WriteTemp(tmp, data, mode, error)) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    *error = Failure("cannot rename " + tmp + " to", target);
    ::unlink(tmp.c_str());
    return false;
  }
  std::string folder = fs::path(target).parent_path().string();
  return SyncFolder(folder.empty() ? "." : folder, error);
}

ReadFileResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string* problem) {
  text.clear();
  // Non-blocking so that a FIFO planted at the path cannot hang the caller.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadFileResult::Missing;
    *problem = std::strerror(errno);
    return ReadFileResult::Failed;
  }
  struct stat st {};
  // Checks the open descriptor rather than the path, so the file examined is the one that is read.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) *problem = "not a regular file";
  // A file of exactly maxBytes is accepted.
  if (ok && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    *problem = "larger than the limit of " + std::to_string(maxBytes) + " bytes";
    ok = false;
  }
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      *problem = std::strerror(errno);
      ok = false;
    } else if (text.size() + static_cast<size_t>(n) > maxBytes) {  // it grew while being read
      *problem = "larger than the limit of " + std::to_string(maxBytes) + " bytes";
      ok = false;
    } else {
      text.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  // Drops what was read before the failure, so the caller gets either the whole file or an empty
  // text.
  if (!ok) text.clear();
  return ok ? ReadFileResult::Ok : ReadFileResult::Failed;
}

}  // namespace engine
