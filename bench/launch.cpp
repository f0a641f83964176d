// Launch time: from exec to the first frame on screen, for the game's start-up path (data
// folder, preferences, log file, the first scene of the build list, a window, the audio
// device). The program runs itself as a child, so the clock starts before the child's
// libraries load; the child presents one frame and reports when.
//
//   bench_launch [runs]      (default 7; under Xvfb or with SDL_VIDEODRIVER=offscreen)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/launch_options.h"
#include "app/program.h"
#include "engine/core/debug.h"
#include "engine/platform/platform.h"
#include "engine/platform/window_platform.h"

extern char** environ;

using namespace engine;

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The window platform, noting when its first frame was shown.
class FirstFrameClock : public Platform {
 public:
  explicit FirstFrameClock(std::unique_ptr<Platform> inner) : inner_(std::move(inner)) {}
  bool PumpEvents() override { return inner_->PumpEvents(); }
  void Present() override {
    inner_->Present();
    if (shownAt < 0) shownAt = Now();
  }
  float NextFrameSeconds() override { return inner_->NextFrameSeconds(); }
  bool headless() const override { return false; }
  double shownAt = -1;

 private:
  std::unique_ptr<Platform> inner_;
};

int Child(const char* dataDir) {
  const double entered = Now();
  Debug::SetEchoToStderr(false);
  app::LaunchOptions options;
  options.seconds = 1.0 / 60;  // one frame
  options.dataDir = dataDir;
  std::string error;
  std::unique_ptr<Platform> window = CreateWindowPlatform(&error);
  if (!window) {
    std::fprintf(stderr, "bench_launch: %s\n", error.c_str());
    return 2;
  }
  const double windowAt = Now();
  auto platform = std::make_unique<FirstFrameClock>(std::move(window));
  FirstFrameClock* clock = platform.get();
  // The app owns the platform until it is destroyed: read the clock before that.
  app::GameApp app(options, std::move(platform));
  const int code = app.Run();
  std::printf("%.6f %.6f %.6f\n", clock->shownAt, entered, windowAt);
  std::fflush(stdout);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  app::RegisterProgram();
  if (argc > 2 && std::string(argv[1]) == "--child") return Child(argv[2]);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("bench-launch-" + std::to_string(getpid()))).string();
  std::vector<double> times, loading, windowing, rest;
  for (int i = 0; i <= runs; ++i) {  // the first run warms the disk cache
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char self[] = "/proc/self/exe";
    std::string childFlag = "--child";
    std::vector<char*> args{argv[0], childFlag.data(), const_cast<char*>(dataDir.c_str()), nullptr};
    pid_t pid = 0;
    const double start = Now();
    if (posix_spawn(&pid, self, &actions, nullptr, args.data(), environ) != 0) return 1;
    close(pipeFds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    double shown = 0, entered = 0, windowAt = 0;
    std::sscanf(out.c_str(), "%lf %lf %lf", &shown, &entered, &windowAt);
    if (shown <= 0) {
      std::fprintf(stderr, "bench_launch: the child showed no frame (exit %d)\n", WEXITSTATUS(status));
      return 1;
    }
    if (i > 0) {
      times.push_back(shown - start);
      loading.push_back(entered - start);
      windowing.push_back(windowAt - entered);
      rest.push_back(shown - windowAt);
    }
  }
  std::filesystem::remove_all(dataDir);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("median: %.0f ms to main (libraries loaded), %.0f ms opening the window, %.0f ms to the first frame\n",
              median(loading) * 1e3, median(windowing) * 1e3, median(rest) * 1e3);
  std::sort(times.begin(), times.end());
  std::printf("exec to the first frame on screen, %d runs: min %.0f ms, median %.0f ms, max %.0f ms (target < 300)\n",
              runs, times.front() * 1e3, times[times.size() / 2] * 1e3, times.back() * 1e3);
  std::printf("first frame / 0.3 s\nratio %.2f\n", times[times.size() / 2] / 0.3);
  return 0;
}
