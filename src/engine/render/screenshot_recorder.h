// ScreenshotRecorder: the developer's screenshot recorder. At start it creates `folder` under
// the data folder; while `snap` is on it saves the frame every 0.5 s of game time as
// "<folder>/<frame count, 4 digits or more> shot.png", keeping the last `keep` shots in the folder
// (a scene left running, or visited again and again, must not fill the disk). Headless runs draw those frames
// off-screen, so it works without a display.
#pragma once

#include <deque>
#include <string>

#include "engine/core/component.h"

namespace engine {

class ScreenshotRecorder : public Component {
 public:
  bool snap = false;
  std::string folder = "ScreenshotFolder";
  int keep = 240;  // shots kept in the folder (two minutes), this visit's and earlier ones; older ones are deleted

  static constexpr float kIntervalSeconds = 0.5f;

  // The folder's full path (known from Start on).
  const std::string& folderPath() const { return folderPath_; }
  // The last file asked for (written at the end of that frame), or "".
  const std::string& lastShot() const { return lastShot_; }
  int shotsTaken() const { return shots_; }

  void Start() override;
  void Update() override;

 private:
  std::string folderPath_;
  std::string lastShot_;
  std::deque<std::string> kept_;  // oldest first
  void Prune();
  float sinceShot_ = 0;
  int shots_ = 0;
  bool folderReady_ = false;
};

}  // namespace engine
