// GameApp: one run of the game executable. Start-up (assets folder, layers file, script, data
// folder, preferences, log file, random seed, launch hooks, first scene), the frames (platform events, due
// script steps, one world frame, present) until --seconds of simulated real time pass, a
// quit step runs, the game quits (Device::Quit) or the window closes, then shut-down (preferences saved, the report).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/launch_options.h"
#include "engine/platform/platform.h"

namespace app {

class GameApp {
 public:
  // Process exit codes.
  static constexpr int kExitOk = 0;
  static constexpr int kExitFailed = 1;          // --check-assets found errors; the report could not be written
  static constexpr int kExitStartup = 2;         // bad command line, script, assets folder or first scene
  static constexpr int kExitScriptFailed = 3;    // the run ended as asked, but a script step failed
  static constexpr int kExitReplayDiverged = 4;  // a replay played to its end, but the world differed
  static constexpr int kExitOnlineEnded = 5;     // an online game ended early (left, lost, out of sync)
  // Lines of the run kept for the report: the last ones, and as many of the first errors.
  static constexpr size_t kReportLogLines = 2000;

  GameApp(LaunchOptions options, std::unique_ptr<engine::Platform> platform);
  ~GameApp();
  // The whole run: Start(), Step() until it returns why the run ended, Finish().
  int Run();

  // The run in three steps, for a host with a main loop of its own (a browser's, an online
  // session) that drives the frames one by one.
  // Start-up up to the first frame. Nothing while the run goes on; else the exit code it ends
  // with (kExitStartup): Step() then returns "error" and Finish() still shuts down.
  std::optional<int> Start();
  // Exactly one frame: platform events, due script steps, one world frame, present. Nothing
  // while the run goes on; else why it ended ("seconds", "quit", "window-closed", "soak", ...),
  // and every later call returns the same reason and runs nothing. A replay the menu asked
  // for is played (in a process of its own, waited for) before the frame; in a browser the
  // run ends with ReplaySession::kPlayRequested instead.
  std::optional<std::string> Step();
  // Shut-down: the recording and the report written, the world torn down, the preferences
  // saved, the log file closed. Returns the process exit code; a run ended by the host
  // before Step() said so ends as "stopped". Once: later calls return the same code.
  int Finish();
  // The file of the replay the menu asked to play, when Step() ended the run with
  // ReplaySession::kPlayRequested: a page, having no second process, plays it in a fresh run.
  std::string requestedReplay() const;

  // --check-assets: prints every error as "file: /pointer: message", then a summary line.
  static int CheckAssets(const LaunchOptions& options);
  // --assets when given; else an assets folder next to the executable or up to three
  // folders above it (a build folder inside the repository); else ../share/ragbrawl/assets
  // (an installed game); else the assets of the checkout it was built from; else "assets".
  static std::string FindAssetsFolder(const std::string& given);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace app
