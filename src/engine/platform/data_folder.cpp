/*
 * Picks the data folder and remembers it in g_active. The command line comes first, then an
 * environment variable, then the XDG or home default. If the chosen one cannot be prepared, the
 * temporary folder is used, not the next candidate. DataFolder resolves without a command-line
 * folder if nothing was set before its first call.
 */
#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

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
  // With HOME unset or empty, the user's entry in the password database is tried.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

fs::path DefaultFolder() {
  // Relative XDG paths are invalid by that convention and are ignored.
  const fs::path xdg = Env("XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg / "ragbrawl";
  const std::string home = HomeDir();
  if (!home.empty()) return fs::path(home) / ".local" / "share" / "ragbrawl";
  return {};
}

// Creates dir if needed; empty on success, else what is wrong with it.
std::string Prepare(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(dir, ec)) return "it is not a folder";
  // Creating files in a folder takes both write and search permission.
  if (access(dir.c_str(), W_OK | X_OK) != 0) return "it is not writable";
  return "";
}

// An absolute path keeps its meaning if the working directory changes later. Under /srv, "a/../b"
// becomes /srv/b.
fs::path Absolute(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  return ec ? p : abs.lexically_normal();
}

fs::path TempFolder() {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  // The user id gives each user a separate folder in the shared temporary one.
  return tmp / ("ragbrawl-" + std::to_string(getuid()));
}

std::string g_active;

}  // namespace

void SetDataFolder(const std::string& path) { g_active = path; }

std::string DataFolder() {
  if (g_active.empty()) g_active = ResolveDataFolder("");
  return g_active;
}

std::string ResolveDataFolder(const std::string& commandLineDir) {
  fs::path dir = commandLineDir;
  if (dir.empty()) dir = Env("RAGBRAWL_DATA");
  if (dir.empty()) dir = DefaultFolder();
  if (!dir.empty()) dir = Absolute(dir);
  const std::string problem =
      dir.empty() ? "neither $XDG_DATA_HOME nor a home folder is set" : Prepare(dir);
  if (problem.empty()) return g_active = dir.string();

  const fs::path fallback = TempFolder();
  Debug::LogError("data folder " + dir.string() + " cannot be used (" + problem + "); using " +
                  fallback.string() + " instead");
  if (const std::string p = Prepare(fallback); !p.empty())
    Debug::LogError("data folder " + fallback.string() + " cannot be used either (" + p + ")");
  // Returned even when preparing it failed, so callers still have to handle failed writes.
  return g_active = fallback.string();
}

}  // namespace engine
