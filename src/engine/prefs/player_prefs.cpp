/*
 * Keeps preferences as a typed key-value map in memory and writes the whole map to prefs.json as
 * one text. Opening fills the single Store, getters and setters touch only its map, and Save()
 * goes through EndFrame(), which does the writing. With batching on, Save() only counts, and the
 * next EndFrame() writes once for the whole batch. A file that cannot be read or decoded is moved
 * aside where possible, and the run starts empty.
 */
#include "engine/prefs/player_prefs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/files/atomic_file.h"
#include "engine/prefs/prefs_codec.h"
#include "engine/time/local_date.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Unopened refuses to save. Detached and ReadOnly accept saves but keep them in memory, and
// ReadOnly also warns once.
enum class Mode { Unopened, Detached, File, ReadOnly };

// Files this size are no preferences anyone wrote.
constexpr size_t kMaxPrefsBytes = 16u << 20;

// Load and ResetInMemory replace this whole, so counters, warnings and the record of the last
// write start afresh together. g_batched lies outside it and survives.
struct Store {
  Mode mode = Mode::Unopened;
  std::string path;
  std::string readOnlyReason;
  bool readOnlyWarned = false;
  prefs_codec::Values values;
  // Handed back by Decode and given to Encode again on each write; DeleteAll() leaves it alone.
  prefs_codec::Sections unknownSections;
  bool damagedInPlace = false;  // a damaged file that could not be moved aside
  int saves = 0;
  int writes = 0;
  int pendingSaves = 0;  // Save() calls batched since the last write
  int failedSaves = 0;   // in a row: a full disk fails every save, and is told once
  // The text of the last write and the file it made: a save with the same text while that
  // file is still there as written has nothing to do (and no fsync to pay).
  std::string written;
  struct stat writtenFile {};
  bool haveWritten = false;
};

// Device and inode reveal a file that was replaced, size and modification time one that was edited
// in place.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

Store& S() {
  static Store store;
  return store;
}

bool g_batched = false;

std::string LocalStamp() { return LocalTimeText("%Y%m%d-%H%M%S"); }

// Renames a damaged file out of the way, never over another one; its new name, or "".
std::string MoveAside(const std::string& path) {
  const std::string base = path + ".damaged-" + LocalStamp();
  std::string target = base;
  std::error_code ec;
  // The first name has no number: if it is taken, "-2" is tried, then "-3".
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  return ::rename(path.c_str(), target.c_str()) == 0 ? target : "";
}

void SetAside(Store& s, const std::string& problem) {
  // Drops whatever Decode stored before it failed, so half a file never counts as preferences.
  s.values.clear();
  s.unknownSections.clear();
  const std::string head = "PlayerPrefs: cannot read " + s.path + ": " + problem;
  if (s.mode == Mode::ReadOnly) {
    Debug::LogError(head + "; it stays as it is and this run starts with empty preferences");
    return;
  }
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
  // Each write attempt tries the rename again, so saving resumes in the same run once the move
  // works.
  if (!s.damagedInPlace) return true;
  const std::string aside = MoveAside(s.path);
  if (aside.empty()) {
    Debug::LogError("PlayerPrefs: not saving over the damaged " + s.path + ", which still cannot be moved aside");
    return false;
  }
  Debug::LogWarning("PlayerPrefs: moved the damaged " + s.path + " to " + aside);
  s.damagedInPlace = false;
  return true;
}

// A missing key and a key holding another type both give T{}. After SetInt("volume", 3),
// GetFloat("volume") returns 0, not 3.
template <typename T>
T Get(const std::string& key) {
  const auto& values = S().values;
  const auto it = values.find(key);
  if (it == values.end()) return T{};
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : T{};
}

}  // namespace

namespace {

void Load(Mode mode, const std::string& dataDir, const std::string& reason) {
  Store& s = S();
  // Values set before opening are dropped here, not merged with the file's.
  s = Store{};
  s.mode = mode;
  s.readOnlyReason = reason;
  s.path = (fs::path(dataDir) / "prefs.json").string();
  // A read-only run skips this cleanup, as it must leave the folder unchanged.
  if (mode == Mode::File) RemoveStaleTempFiles(s.path);
  std::string text, problem;
  switch (ReadRegularFile(s.path, kMaxPrefsBytes, text, &problem)) {
    // No file yet is the normal first run: the values stay empty and nothing is logged.
    case ReadFileResult::Missing: return;
    case ReadFileResult::Ok:
      if (prefs_codec::Decode(text, s.values, &problem, &s.unknownSections)) return;
      break;
    case ReadFileResult::Failed: break;
  }
  SetAside(s, problem);
}

}  // namespace

void PlayerPrefs::Open(const std::string& dataDir) { Load(Mode::File, dataDir, ""); }

void PlayerPrefs::OpenReadOnly(const std::string& dataDir, const std::string& reason) {
  Load(Mode::ReadOnly, dataDir, reason);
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
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { S().values[key] = value; }

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) { S().values.erase(key); }
void PlayerPrefs::DeleteAll() { S().values.clear(); }

bool PlayerPrefs::Save() {
  Store& s = S();
  if (s.mode == Mode::Unopened) {
    Debug::LogError("PlayerPrefs: Save() before Open(); nothing was written");
    return false;
  }
  if (g_batched) {
    // True here means only that the save was counted; a failed write shows up later, in the result
    // of EndFrame().
    ++s.pendingSaves;
    return true;
  }
  // EndFrame() returns early when nothing is pending, so an immediate save counts itself first.
  s.pendingSaves = 1;
  return EndFrame();
}

void PlayerPrefs::SetBatchedSaves(bool on) {
  // Flushes before the switch, so saves already counted do not wait for an EndFrame() that may not
  // come.
  if (!on) EndFrame();
  g_batched = on;
}

bool PlayerPrefs::batchedSaves() { return g_batched; }

int PlayerPrefs::writeCount() { return S().writes; }

bool PlayerPrefs::EndFrame() {
  Store& s = S();
  if (s.pendingSaves == 0 || s.mode == Mode::Unopened) return true;
  const int batch = s.pendingSaves;
  // Cleared before the attempt, so a failing disk is not tried again every frame but only after
  // another Save(). A failed batch is not added to saves.
  s.pendingSaves = 0;
  if (s.mode == Mode::ReadOnly && !s.readOnlyWarned) {
    Debug::LogWarning("PlayerPrefs: not saving to " + s.path + " (" + s.readOnlyReason +
                      "); this run's changes are kept in memory only");
    s.readOnlyWarned = true;
  }
  if (s.mode == Mode::File) {
    if (!PathIsFree(s)) return false;  // as a failed write: the next Save() tries again
    std::error_code ec;
    fs::create_directories(fs::path(s.path).parent_path(), ec);  // a failure shows below
    std::string text = prefs_codec::Encode(s.values, s.unknownSections);
    struct stat now {};
    // Comparing the text alone would miss a file deleted or changed from outside, which has to be
    // written again. Three batched saves with nothing changed add 3 to saves and 0 to writes.
    if (s.haveWritten && text == s.written && stat(s.path.c_str(), &now) == 0 && SameFile(now, s.writtenFile)) {
      s.saves += batch;
      return true;
    }
    // Forgets the old record before writing, so after a failed write the next save cannot be
    // skipped as already done.
    s.haveWritten = false;
    std::string error;
    if (!WriteFileAtomically(s.path, text, &error)) {
      if (s.failedSaves++ == 0)
        Debug::LogError("PlayerPrefs: cannot save " + s.path + ": " + error + "; the file keeps what was saved " +
                        "before, and this run's changes are kept in memory until a save works");
      return false;
    }
    ++s.writes;
    if (s.failedSaves > 0)
      Debug::Log("PlayerPrefs: saved " + s.path + " again after " + std::to_string(s.failedSaves) + " failed save(s)");
    s.failedSaves = 0;
    // If this stat fails, haveWritten stays false and the next save simply writes again.
    if (stat(s.path.c_str(), &s.writtenFile) == 0) s.written = std::move(text), s.haveWritten = true;
  }
  // Detached and read-only runs get here too, so saves can rise while writes stays at 0.
  s.saves += batch;
  return true;
}

// This is the live map, not a copy: later sets and deletes show through the reference.
const std::map<std::string, PlayerPrefs::Value>& PlayerPrefs::All() { return S().values; }
std::string PlayerPrefs::filePath() { return S().path; }
int PlayerPrefs::saveCount() { return S().saves; }

}  // namespace engine
