// PlayerPrefs: the persistent key-value store (int, float, string by key).
//
// Reads of missing keys give 0, 0.0 and "". Writes are visible at once and reach the file on
// Save() (and at normal exit). The file is JSON in the data folder, replaced atomically
// (temp file, fsync, rename): a crash mid-save leaves the previous file intact. A damaged file
// is moved aside with a log line and the store starts empty.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

class PlayerPrefs {
 public:
  using Value = std::variant<int, float, std::string>;

  // Loads the store from <dataDir>/prefs.json (or starts empty).
  static void Open(const std::string& dataDir);
  // Forgets every key in memory without touching any file (tests).
  static void ResetInMemory();

  static int GetInt(const std::string& key);
  static float GetFloat(const std::string& key);
  static std::string GetString(const std::string& key);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store to its file; returns false (and logs why) if it could not.
  static bool Save();

  static const std::map<std::string, Value>& All();
  static std::string filePath();
};

}  // namespace engine
