#include "engine/prefs/player_prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/local_date.h"
#include "engine/prefs/prefs_codec.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

enum class Mode { Unopened, Detached, File };

struct Store {
  Mode mode = Mode::Unopened;
  std::string path;
  prefs_codec::Values values;
  bool damagedInPlace = false;  // a damaged file that could not be moved aside
  int saves = 0;
};

Store& S() {
  static Store store;
  return store;
}

enum class ReadResult { Missing, Ok, Failed };

ReadResult ReadText(const std::string& path, std::string& text, std::string& problem) {
  // Non-blocking so that a pipe planted at the path cannot hang the start-up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // No file, or a parent that is not a folder: nothing was ever saved there.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    problem = std::strerror(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) problem = "not a regular file";
  char buf[16384];
  for (ssize_t n = 1; ok && n > 0;) {
    n = ::read(fd, buf, sizeof buf);
    if (n > 0) text.append(buf, static_cast<size_t>(n));
    if (n < 0 && errno != EINTR) {
      problem = std::strerror(errno);
      ok = false;
    }
  }
  ::close(fd);
  return ok ? ReadResult::Ok : ReadResult::Failed;
}

std::string LocalStamp() { return LocalTimeText("%Y%m%d-%H%M%S"); }

// Renames a damaged file out of the way, never over another one; its new name, or "".
std::string MoveAside(const std::string& path) {
  const std::string base = path + ".damaged-" + LocalStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  return ::rename(path.c_str(), target.c_str()) == 0 ? target : "";
}

void SetAside(Store& s, const std::string& problem) {
  s.values.clear();
  const std::string head = "PlayerPrefs: cannot read " + s.path + ": " + problem;
  const std::string aside = MoveAside(s.path);
  const int why = errno;
  if (!aside.empty()) {
    Debug::LogError(head + "; moved it to " + aside + " and started with empty preferences");
    return;
  }
  s.damagedInPlace = true;
  Debug::LogError(head + "; it cannot be moved aside (" + std::strerror(why) +
                  "), so it stays and is not saved over; started with empty preferences");
}

// False while a damaged file that could not be moved aside is still in the way.
bool PathIsFree(Store& s) {
  if (!s.damagedInPlace) return true;
  const std::string aside = MoveAside(s.path);
  if (aside.empty()) {
    Debug::LogError("PlayerPrefs: not saving over the damaged " + s.path +
                    ", which still cannot be moved aside");
    return false;
  }
  Debug::LogWarning("PlayerPrefs: moved the damaged " + s.path + " to " + aside);
  s.damagedInPlace = false;
  return true;
}

template <typename T>
T Get(const std::string& key) {
  const auto& values = S().values;
  const auto it = values.find(key);
  if (it == values.end()) return T{};
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : T{};
}

}  // namespace

void PlayerPrefs::Open(const std::string& dataDir) {
  Store& s = S();
  s = Store{};
  s.mode = Mode::File;
  s.path = (fs::path(dataDir) / "prefs.json").string();
  std::string text, problem;
  switch (ReadText(s.path, text, problem)) {
    case ReadResult::Missing: return;
    case ReadResult::Ok:
      if (prefs_codec::Decode(text, s.values, &problem)) return;
      break;
    case ReadResult::Failed: break;
  }
  SetAside(s, problem);
}

void PlayerPrefs::ResetInMemory() {
  S() = Store{};
  S().mode = Mode::Detached;
}

int PlayerPrefs::GetInt(const std::string& key) { return Get<int>(key); }
float PlayerPrefs::GetFloat(const std::string& key) { return Get<float>(key); }
std::string PlayerPrefs::GetString(const std::string& key) { return Get<std::string>(key); }

void PlayerPrefs::SetInt(const std::string& key, int value) { S().values[key] = value; }
void PlayerPrefs::SetFloat(const std::string& key, float value) { S().values[key] = value; }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  S().values[key] = value;
}

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) { S().values.erase(key); }
void PlayerPrefs::DeleteAll() { S().values.clear(); }

bool PlayerPrefs::Save() {
  Store& s = S();
  if (s.mode == Mode::Unopened) {
    Debug::LogError("PlayerPrefs: Save() before Open(); nothing was written");
    return false;
  }
  if (s.mode == Mode::File) {
    if (!PathIsFree(s)) return false;
    std::error_code ec;
    fs::create_directories(fs::path(s.path).parent_path(), ec);  // a failure shows below
    std::string error;
    if (!WriteFileAtomically(s.path, prefs_codec::Encode(s.values), &error)) {
      Debug::LogError("PlayerPrefs: cannot save " + s.path + ": " + error);
      return false;
    }
  }
  ++s.saves;
  return true;
}

const std::map<std::string, PlayerPrefs::Value>& PlayerPrefs::All() { return S().values; }
std::string PlayerPrefs::filePath() { return S().path; }
int PlayerPrefs::saveCount() { return S().saves; }

}  // namespace engine
