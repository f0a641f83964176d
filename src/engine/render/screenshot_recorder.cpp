/*
 * Asks the render system for a screenshot at steps of game time and limits how many files pile up.
 * Start makes the folder and queues the shots already there, Update adds new ones, and both end in
 * Prune, which deletes from the front of the queue. If the folder cannot be made, Update does
 * nothing.
 */
#include "engine/render/screenshot_recorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/files/data_folder.h"
#include "engine/files/failed_writes.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"

namespace engine {

ENGINE_COMPONENT(ScreenshotRecorder, ENGINE_FIELD(ScreenshotRecorder, snap), ENGINE_FIELD(ScreenshotRecorder, folder),
                 ENGINE_FIELD(ScreenshotRecorder, keep));

void ScreenshotRecorder::Start() {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(DataFolder()) / (folder.empty() ? std::string("ScreenshotFolder") : folder);
  folderPath_ = dir.lexically_normal().string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  folderReady_ = !ec && fs::is_directory(dir, ec);
  if (!folderReady_) {
    ReportFailedWrite("screenshots", "cannot create the folder " + folderPath_ + (ec ? ": " + ec.message() : ""));
    return;
  }
  // Shots of earlier visits count towards the limit too, oldest first.
  std::vector<std::pair<fs::file_time_type, std::string>> earlier;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && e.path().filename().string().ends_with(" shot.png"))
      earlier.emplace_back(e.last_write_time(ec), e.path().string());
  // Sorts by write time, then by path when times are equal.
  std::sort(earlier.begin(), earlier.end());
  for (auto& [when, path] : earlier) kept_.push_back(std::move(path));
  Prune();
}

void ScreenshotRecorder::Prune() {
  // A keep of 0 or less counts as 1, so the newest shot stays.
  while (static_cast<int>(kept_.size()) > std::max(keep, 1)) {
    std::error_code ec;  // already gone is fine
    std::filesystem::remove(kept_.front(), ec);
    kept_.pop_front();
  }
}

void ScreenshotRecorder::Update() {
  if (!snap || !folderReady_) return;
  sinceShot_ += Time::deltaTime();
  if (sinceShot_ < kIntervalSeconds) return;
  // Takes off whole intervals and keeps the rest: after a slow frame, 1.3 s becomes 0.3 s and
  // gives one shot, not two.
  sinceShot_ -= kIntervalSeconds * static_cast<int>(sinceShot_ / kIntervalSeconds);
  char name[32];
  std::snprintf(name, sizeof name, "%04d shot.png", Time::frameCount());
  lastShot_ = folderPath_ + "/" + name;
  ++shots_;
  RenderSystem::Of(gameObject()->world()).RequestScreenshot(lastShot_);
  // Queued before the file exists: the request only notes the path, and a later Render writes it.
  kept_.push_back(lastShot_);
  Prune();
}

}  // namespace engine
