// RunReport: the JSON summary of a run (--report FILE|-):
//   {"scene": "Classic_1", "build_index": 3, "frames": 600, "game_time": 9.5, "real_time": 10,
//    "seed": 42, "log": ["..."], "errors": ["..."], "prefs": {"COIN": 100},
//    "objects": [{"name", "tag", "active", "position": [x, y], "persistent"}],
//    "steps": [{"at", "step", "target", "ok", "message"}], "failed_steps": 0, "exit": "seconds"}
// "screen" lists the shown UI elements ({"path", "kind", "text", "clickable", "rect": [x, y,
// width, height]} in screen pixels, ScreenProbe), "camera" the main camera's view
// ({"position", "size"}), "time_scale" the global time scale and "flow_state" the level flow's
// state (null until the game registers it).
// "log" is the last lines of the run ("log_dropped" counts the older ones let go), "errors"
// its first error lines ("errors_dropped" the rest); a failed script step is an error line.
// "objects" are the root objects of the world (those kept across loads are marked
// persistent); "errors" repeats the log's error lines; "exit" is null in a report made
// during the run, else why it ended ("seconds", "quit", "window-closed", "error", or the
// reason the game gave to Device::Quit, such as "battle-ended"). The game
// adds fields of its own with AddField.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/data/data_value.h"

namespace engine {
class AutomationScript;
}  // namespace engine

namespace app {

struct RunReportInput {
  const std::vector<engine::LogLine>* log = nullptr;
  const engine::AutomationScript* script = nullptr;
  std::optional<std::string> exit;
  // With a bounded log: its error lines (else taken from log) and what it let go.
  const std::vector<engine::LogLine>* errors = nullptr;
  size_t droppedLines = 0;
  size_t droppedErrors = 0;
};

class RunReport {
 public:
  // Adds a top-level field the game fills in at each report ("result", "kills", "coins").
  // A name of the engine's own fields, or one added before, replaces nothing: false then.
  static bool AddField(const std::string& name, std::function<engine::DataValue()> value);
  // Takes a field added with AddField out of later reports (a test's own field).
  static void RemoveField(const std::string& name);
  // A field that lives as long as this object (tests register theirs this way).
  class ScopedField {
   public:
    ScopedField(std::string name, std::function<engine::DataValue()> value)
        : name_(std::move(name)), added_(AddField(name_, std::move(value))) {}
    ~ScopedField() {
      if (added_) RemoveField(name_);
    }
    ScopedField(const ScopedField&) = delete;
    ScopedField& operator=(const ScopedField&) = delete;
    bool added() const { return added_; }

   private:
    std::string name_;
    bool added_;
  };
  // The report of the current world, time, preferences and log.
  static engine::DataValue Build(const RunReportInput& input);
  // Writes to a file (replaced atomically; a symbolic link is followed and kept, a FIFO or a
  // character device is written through, anything else refused) or, for "-", one line on
  // standard output (false when it was closed at start-up).
  static bool Write(const engine::DataValue& report, const std::string& destination, std::string* why);
};

}  // namespace app
