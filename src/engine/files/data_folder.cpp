#include "engine/files/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/app_identity.h"
#include "engine/core/debug.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

fs::path DefaultFolder() {
  // Relative XDG paths are invalid by that convention and are ignored.
  const fs::path xdg = Env("XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg / GetAppIdentity().folder;
  const std::string home = HomeDir();
  if (!home.empty()) return fs::path(home) / ".local" / "share" / GetAppIdentity().folder;
  return {};
}

// A file can be made in dir: tried, since access() says yes to root on a read-only mount.
bool CanWrite(const fs::path& dir) {
  const fs::path probe = dir / (".write-probe-" + std::to_string(getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

enum class Usable { Yes, ReadOnly, No };

// Creates dir if needed; whether it can be used, and if not fully, what is wrong with it.
Usable Prepare(const fs::path& dir, std::string& problem) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  const bool folder = fs::is_directory(dir, ec);
  if (!folder) {
    problem = ec ? ec.message() : "it is not a folder";
    return Usable::No;
  }
  if (CanWrite(dir)) return Usable::Yes;
  problem = "it is not writable";
  return access(dir.c_str(), R_OK | X_OK) == 0 ? Usable::ReadOnly : Usable::No;
}

fs::path Absolute(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  return ec ? p : abs.lexically_normal();
}

// A new folder of this run only: coins of unrelated runs must not meet in one shared folder.
fs::path PrivateTempFolder() {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  std::string pattern = (tmp / (GetAppIdentity().folder + "-" + std::to_string(getuid()) + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

std::string g_active;
bool g_readOnly = false;
int g_lockFd = -1;

}  // namespace

void SetDataFolder(const std::string& path) { g_active = path; }

std::string DataFolder() {
  if (g_active.empty()) g_active = ResolveDataFolder("");
  return g_active;
}

std::string ResolveDataFolder(const std::string& commandLineDir) {
  fs::path dir = commandLineDir;
  if (dir.empty()) dir = Env(AppEnvironmentVariable("DATA").c_str());
  if (dir.empty()) dir = DefaultFolder();
  if (!dir.empty()) dir = Absolute(dir);
  g_readOnly = false;
  std::string problem = "neither $XDG_DATA_HOME nor a home folder is set";
  const Usable usable = dir.empty() ? Usable::No : Prepare(dir, problem);
  if (usable == Usable::Yes) return g_active = dir.string();
  if (usable == Usable::ReadOnly) {
    Debug::LogWarning("data folder " + dir.string() + " is read-only: its preferences are read, and this run's " +
                      "changes are kept in memory only");
    g_readOnly = true;
    return g_active = dir.string();
  }

  const fs::path fallback = PrivateTempFolder();
  if (fallback.empty()) {
    Debug::LogError("data folder " + dir.string() + " cannot be used (" + problem +
                    "), and no temporary folder can be made; nothing is saved");
    g_readOnly = true;
    return g_active = dir.string();
  }
  Debug::LogError("data folder " + dir.string() + " cannot be used (" + problem + "); using " + fallback.string() +
                  " instead, a new folder of this run");
  return g_active = fallback.string();
}

bool DataFolderIsReadOnly() { return g_readOnly; }

bool LockDataFolder(const std::string& dir) {
  if (g_lockFd >= 0) ::close(g_lockFd);  // flock locks belong to the open file: a new folder, a new lock
  g_lockFd = ::open((fs::path(dir) / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (g_lockFd < 0) return false;
  if (::flock(g_lockFd, LOCK_EX | LOCK_NB) == 0) return true;
  ::close(g_lockFd);
  g_lockFd = -1;
  return false;
}

}  // namespace engine
