// The run's replays as the game's screens see them: the playback bar, the save row and the
// replays panel. The app's replay session is the host (one per run, while it lives); the saved
// files themselves are plain files in <data>/replays that the game lists, deletes and asks to play.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/replay.h"
#include "engine/input/pointer_events.h"

namespace game {

// How fast a playback runs; slow runs every other tick, double two frames a tick.
enum class ReplaySpeed { Paused, Slow, Normal, Double };

class ReplayHost {
 public:
  // The run's host, or nullptr (a run without replays, most tests).
  static ReplayHost* Current() { return current_; }

  virtual bool playing() const = 0;
  virtual bool recording() const = 0;
  virtual ReplaySpeed speed() const = 0;
  virtual void SetSpeed(ReplaySpeed speed) = 0;
  // Real seconds of the recording played so far and in all.
  virtual double playedSeconds() const = 0;
  virtual double totalSeconds() const = 0;
  // The viewer's own pointer events, every tick of a window playback; objects under rootName
  // are the controls a viewer's script may click.
  virtual void SetLiveControls(std::string rootName,
                               std::function<void(const std::vector<engine::PointerEvent>&)> handler) = 0;
  virtual void ClearLiveControls() = 0;
  // Saves the battle being fought as <data>/replays/<name>.rbr; false with *why.
  virtual bool SaveAs(const std::string& name, std::string* why) const = 0;

 protected:
  ReplayHost() = default;
  ~ReplayHost() = default;
  static void SetCurrent(ReplayHost* host) { current_ = host; }

 private:
  static inline ReplayHost* current_ = nullptr;
};

// The replays kept in the data folder.
struct SavedReplays {
  static constexpr const char* kFolder = "replays";
  static constexpr const char* kLastName = "last";
  static constexpr const char* kExtension = ".rbr";
  // What the files hold beyond the engine's replay lines: the launch's autoplay and ads
  // fields, and the battle the file shows (the app's replay session fills and reads them).
  static const engine::ReplayFormat& Format();
  // <data>/replays/*.rbr, newest first.
  static std::vector<std::string> List();
  // Deletes one saved replay: a .rbr file directly in <data>/replays, never the last battle
  // (the game rewrites that one itself) nor anything elsewhere; false with *why (one line).
  static bool Delete(const std::string& path, std::string* why);
  // Asks the main loop to play this file in a game process of its own and wait for it.
  static void RequestPlay(const std::string& path);
  static std::optional<std::string> TakePlayRequest();
};

}  // namespace game
