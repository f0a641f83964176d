// Timeline: --timeline FILE, one JSON line per second of real time and one per scene load:
//   {"t": 3.0, "event": "second", "scene": "Classic_1", "flow_state": "running",
//    "time_scale": 1, "camera": {"position": [x, y], "size": [w, h]}, "audio": [...], "fighters": [...]}
// "event" is "second" or "scene"; the game adds fields of its own ("fighters") with AddField.
// The file is truncated at the start of the run; a FIFO is written through.
#pragma once

#include <functional>
#include <string>

#include "engine/data/data_value.h"

namespace app {

class Timeline {
 public:
  // A field the game fills in at each line; false for a name already taken.
  static bool AddField(const std::string& name, std::function<engine::DataValue()> value);
  // "rss_kb" and "heap_kb": the process's resident memory and its heap in use.
  static void AddMemoryFields();

  // False with *why when the file cannot be opened for writing.
  bool Open(const std::string& path, std::string* why);
  // After each frame: writes the lines that fell due at this real time.
  void Tick(double realSeconds);
  // Stops listening to scene loads and closes the file (before the world goes).
  void Close();
  // Why a line could not be written in full (a full disk, /dev/full), or "" while all were:
  // the run then ends with an error status. The file keeps the whole lines before it.
  const std::string& failure() const { return failure_; }
  ~Timeline() { Close(); }

 private:
  void Line(double realSeconds, const char* event);
  void Fail(const std::string& what);
  int fd_ = -1;
  std::string path_, failure_;
  long long whole_ = 0;  // bytes of the lines written in full
  long lastSecond_ = 0;
  int listener_ = -1;
  int loadsSeen_ = 0;  // scene loads since Open, each a line
};

}  // namespace app
