// PlayerPrefs: the persistent key-value store (int, float, string by key). Main thread only.
//
// Reads of missing keys, and reads with another type than the key holds, give 0, 0.0 and "".
// A Set replaces the key's value and type. Writes are visible at once and reach the file only
// on Save(), which the app must also call at normal exit.
//
// The file is <data folder>/prefs.json, keys sorted, comments allowed when read:
//   {"version": 1,
//    "ints":    {"COIN": 100},
//    "floats":  {"GAMESPEED": 0.6, "odd": "nan"},   // "nan", "inf", "-inf" for non-finite
//    "strings": {"MODE_CONTINUE": "Classic"}}
// Floats are written in the shortest form that reads back as the same 32-bit float; invalid
// UTF-8 in keys or strings is written as U+FFFD.
// Save() replaces the file atomically (<file>.tmp-<pid>, fsync, rename, fsync of the folder):
// a crash mid-save leaves the previous file intact. A symbolic link at prefs.json is written
// through and kept; sections of the file this version does not know are written back as read. A damaged file (bad JSON,
// wrong types, unknown version, a key in two sections) is renamed to prefs.json.damaged-<local time>, an error line
// names it and the problem, and the store starts empty; it is never deleted.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

class PlayerPrefs {
 public:
  using Value = std::variant<int, float, std::string>;

  // Loads the store from <dataDir>/prefs.json, or starts empty if there is none; replaces
  // whatever was in memory. Creates no file or folder.
  static void Open(const std::string& dataDir);
  // Loads like Open, but never writes there (a read-only folder, or one another instance
  // holds): Save() keeps the changes in memory and says once, as a warning, why.
  static void OpenReadOnly(const std::string& dataDir, const std::string& reason);
  // Forgets every key and detaches from the file (tests): Save() then writes nothing and
  // succeeds. Before the first Open() or ResetInMemory(), Save() fails with an error line.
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
  // Writes the store to its file (creating the folder if needed); returns false and logs why
  // if it could not, in which case the previous file is untouched. With batched saves on,
  // only marks the store: EndFrame() writes it.
  static bool Save();
  // Batched saves (the game's frame loop): every Save() of a frame becomes one atomic write
  // at EndFrame(), so a kill loses at most the changes of the frame not yet ended, never part
  // of one. Turning batching off writes what is marked.
  static void SetBatchedSaves(bool on);
  static bool batchedSaves();
  // Writes a marked store (the end of a frame, a scene load, exit). True when nothing was
  // marked or the write worked.
  static bool EndFrame();
  // Atomic file writes made since Open() or ResetInMemory().
  static int writeCount();

  static const std::map<std::string, Value>& All();
  // The file of the open store; empty when detached.
  static std::string filePath();
  // Save() calls since Open() or ResetInMemory() whose changes were kept: written, or
  // batched into a write that worked (tests check that writers flush).
  static int saveCount();
};

}  // namespace engine
