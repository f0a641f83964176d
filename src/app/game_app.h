// GameApp: one run of the game executable. Start-up (assets folder, layers file, script, data
// folder, preferences, log file, random seed, launch hooks, first scene), the main loop (platform events, due
// script steps, one world frame, present) until --seconds of simulated real time pass, a
// quit step runs, the game quits (Device::Quit) or the window closes, then shut-down (preferences saved, the report).
#pragma once

#include <memory>
#include <string>

#include "app/launch_options.h"
#include "engine/platform/platform.h"

namespace app {

class GameApp {
 public:
  // Process exit codes.
  static constexpr int kExitOk = 0;
  static constexpr int kExitFailed = 1;   // --check-assets found errors; the report could not be written
  static constexpr int kExitStartup = 2;  // bad command line, script, assets folder or first scene
  static constexpr int kExitScriptFailed = 3;  // the run ended as asked, but a script step failed
  static constexpr int kExitReplayDiverged = 4;  // a replay played to its end, but the world differed
  // Lines of the run kept for the report: the last ones, and as many of the first errors.
  static constexpr size_t kReportLogLines = 2000;

  GameApp(LaunchOptions options, std::unique_ptr<engine::Platform> platform);
  ~GameApp();
  int Run();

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
