/*
 * Writes a run's progress as one JSON object per line, one for each scene load and one as each new
 * second is reached. Open must succeed before Tick does anything, and Close ends the file. A scene
 * listener only counts loads, and Tick turns the count into lines. After a write error Fail closes
 * the file, and later Ticks return at once.
 */
#include "app/timeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/audio_report.h"
#include "engine/automation/screen_probe.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace app {

using namespace engine;

namespace {

// One list serves every Timeline. Fields can't be taken out again, so what a function captures
// must last as long as lines are written.
std::vector<std::pair<std::string, std::function<DataValue()>>>& Fields() {
  static std::vector<std::pair<std::string, std::function<DataValue()>>> fields;
  return fields;
}

// Line adds these keys itself; a key added there belongs here too, or a game field could repeat
// it.
constexpr const char* kOwn[] = {"t", "event", "scene", "flow_state", "time_scale", "camera", "audio"};

}  // namespace

bool Timeline::AddField(const std::string& name, std::function<DataValue()> value) {
  for (const char* own : kOwn)
    if (name == own) return false;
  for (const auto& [existing, fn] : Fields())
    if (existing == name) return false;
  Fields().emplace_back(name, std::move(value));
  return true;
}

bool Timeline::Open(const std::string& path, std::string* why) {
  // Non-blocking open: a FIFO nobody reads is refused, not waited on.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    *why = "cannot open the timeline " + path + ": " +
           (errno == ENXIO ? std::string("nothing reads the FIFO") : std::strerror(errno));
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The descriptor blocks again by now, so a slow FIFO reader delays a write instead of failing
  // it.
  fd_ = fd;
  path_ = path;
  failure_.clear();
  whole_ = 0;
  // The listener holds this, so the object must not move or die before Close.
  listener_ = SceneManager::AddSceneLoadedListener([this](const Scene&) { ++loadsSeen_; });
  return true;
}

// With the world gone the listener is not removed, only forgotten. A second call finds both
// handles at -1 and does nothing.
void Timeline::Close() {
  if (listener_ >= 0 && World::CurrentOrNull()) SceneManager::RemoveSceneLoadedListener(listener_);
  listener_ = -1;
  if (fd_ >= 0 && ::close(fd_) != 0 && failure_.empty()) Fail(std::strerror(errno));
  fd_ = -1;
}

void Timeline::Fail(const std::string& what) {
  failure_ = "cannot write the timeline " + path_ + ": " + what + " (it keeps its first " + std::to_string(whole_) +
             " bytes, whole lines only)";
  Debug::LogError(failure_);
  // A cut line is taken back where the file allows it (not a FIFO or a device).
  struct stat st {};
  // With 500 bytes of whole lines and 40 of a cut one, the file goes back to 500. This must come
  // before the close.
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) (void)!::ftruncate(fd_, whole_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Timeline::Tick(double realSeconds) {
  if (fd_ < 0) return;
  for (; loadsSeen_ > 0; --loadsSeen_) Line(realSeconds, "scene");
  // The small margin lets a clock sum such as 2.9999999 count as second 3.
  const long second = static_cast<long>(std::floor(realSeconds + 1e-6));
  // A long frame from 3.9 to 7.2 gives one line, for second 7, not one for each second passed.
  if (second > lastSecond_) {
    lastSecond_ = second;
    Line(realSeconds, "second");
  }
}

void Timeline::Line(double realSeconds, const char* event) {
  DataValue o = DataValue::Object();
  o.Add("t", DataValue::Float(std::round(realSeconds * 1000) / 1000));
  o.Add("event", DataValue::String(event));
  const Scene scene = World::CurrentOrNull() ? SceneManager::GetActiveScene() : Scene{};
  o.Add("scene", scene.IsValid() ? DataValue::String(scene.name) : DataValue::Null());
  const std::string flow = ScreenProbe::FlowState();
  o.Add("flow_state", flow.empty() ? DataValue::Null() : DataValue::String(flow));
  o.Add("time_scale", DataValue::Float32(Time::timeScale()));
  o.Add("camera", ScreenProbe::CameraData());
  o.Add("audio", AudioReport());
  for (const auto& [name, value] : Fields()) o.Add(name, value());
  const std::string line = WriteDataText(o, -1) + "\n";
  // Written straight through: a reader follows it as it grows, and a short write is seen.
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    // A signal arrived before anything was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n < 0 ? std::strerror(errno) : "nothing was written");
    done += static_cast<size_t>(n);
  }
  // Counted only once the whole line is out, so Fail can cut back to a line's end.
  whole_ += static_cast<long long>(line.size());
}

}  // namespace app
