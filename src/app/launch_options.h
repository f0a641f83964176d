// LaunchOptions: the game executable's command line, and the hooks that hand it to the game
// (the autoplay bot, for one) before the first scene loads.
//
//   ragbrawl [--headless] [--scene NAME] [--seconds S] [--autoplay | --autoplay-loop] [--script FILE]
//            [--seed N] [--data-dir DIR] [--assets DIR] [--report FILE|-]
//            [--ads simulated|ready|unready|fail|off] [--record FILE] [--replay FILE]
//            [--soak FRAMES] [--host [ADDRESS:]PORT [--arena classic|boxer] | --join HOST:PORT]
//            [--net-sim CONDITIONS] [--net-build ID]
//   ragbrawl --check-assets [--assets DIR]
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/automation/automation_script.h"
#include "game/flow/game_launch.h"

namespace app {

struct LaunchOptions {
  static constexpr double kMaxSeconds = engine::AutomationScript::kMaxSeconds;
  bool headless = false;
  bool checkAssets = false;
  bool autoplay = false;
  // --autoplay-loop: the bot plays on after each battle (next level on a win, restart otherwise).
  bool autoplayLoop = false;
  std::string autoplayProfile = "skilled";  // --autoplay-profile: "skilled" or "newcomer"
  bool help = false;
  bool verbose = false;           // every log line on stderr too, not only warnings and errors
  std::string scene;              // empty: the scene at build index 0
  std::optional<double> seconds;  // stop after this much simulated real time
  std::optional<uint64_t> seed;
  std::string scriptFile;
  std::string dataDir;     // empty: $RAGBRAWL_DATA or the per-user folder
  std::string assetsDir;   // empty: found next to the executable
  std::string reportFile;  // "-" for standard output
  std::string timelineFile;
  // How the desktop host answers adverts and rewarded videos: "simulated" (the player watches
  // or closes a sponsor card), "ready", "unready", "fail" or "off" (no host at all).
  std::string ads = "simulated";
  std::string versusCpu;     // "", "easy", "normal" or "hard": the computer steers a duel's second fighter
  std::string recordFile;    // --record: write this run's inputs as a replay
  std::string replayFile;    // --replay: play a replay back instead of live input
  std::string viewerScript;  // --viewer-script: the --script of every playback started from the menu
  // Random input for this many frames, checking invariants after each (engine/automation/soak.h).
  std::optional<uint64_t> soakFrames;
  // Online play: host on [ADDRESS:]PORT, or join HOST:PORT; the host's arena ("classic", "boxer").
  std::string host, join;
  std::string arena = "classic";
  std::string netSim;    // --net-sim: a simulated bad link (tests)
  std::string netBuild;  // --net-build: pretend to be another build (tests)
};

// False with *error on an unknown option, a missing or bad value (a value that starts with
// "--" is taken as a missing one).
bool ParseCommandLine(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
std::string CommandLineUsage();

// What the game takes of the options (its launch steps read it).
game::GameLaunch GameLaunchOf(const LaunchOptions& options);

// main() adds the hooks (the game's launch steps); the app runs every hook once, in the order
// they were added, after the engine is up and before the first scene loads.
void AddLaunchHook(std::function<void(const LaunchOptions&)> hook);
void RunLaunchHooks(const LaunchOptions& options);
// The options of this run (defaults before RunLaunchHooks).
const LaunchOptions& CurrentLaunchOptions();

}  // namespace app
