/*
 * Turns the command line into a LaunchOptions, checks that its options fit together, and passes
 * the result on to the game. ParseCommandLine fills the struct from left to right and stops at the
 * first problem with a one-line error; GameLaunchOf then narrows the struct to what the game
 * reads. The rest is a small registry: AddLaunchHook collects callbacks, and RunLaunchHooks stores
 * the options and calls those callbacks in order. The hook list and the stored options live for
 * the whole process and are not locked.
 */
#include "app/launch_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/automation/replay.h"
#include "engine/core/float_text.h"
#include "game/dev/autoplay_bot.h"

namespace app {

using namespace engine;

namespace {

// A static inside a function is built on the first call, so a hook can be added at any moment
// without depending on the order in which global objects are initialised. Nothing here empties the
// list: a hook added twice runs twice.
std::vector<std::function<void(const LaunchOptions&)>>& Hooks() {
  static std::vector<std::function<void(const LaunchOptions&)>> hooks;
  return hooks;
}

// Holds default options until RunLaunchHooks assigns to it; CurrentLaunchOptions hands out a
// reference to this same object, so an earlier reference sees the new values too.
LaunchOptions& Current() {
  static LaunchOptions options;
  return options;
}

// Plain decimal only: no spaces, no hexadecimal, no "inf"; a run ends within kMaxSeconds.
bool ParseSeconds(const std::string& text, double& out) {
  // The finite test and the two bounds come after the parse: "0" parses but is refused, because
  // the run length must be above zero, while exactly kMaxSeconds is accepted.
  return engine::ParseDecimal(text, out, /*fixedOnly=*/true) && std::isfinite(out) && out > 0 &&
         out <= LaunchOptions::kMaxSeconds;
}

// Whole numbers only, also used for the frame count of --soak. For an unsigned type from_chars
// takes no sign or leading space, so "-1" and "+1" fail, and a number too big for 64 bits comes
// back as an error code.
bool ParseSeed(const std::string& text, uint64_t& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end pointer must reach the end of the text, since from_chars stops quietly at the first
  // character it cannot use: "12x" would otherwise pass as 12.
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// When this returns false, out may be half filled, even with the rejected value, so the caller
// must not use it. On success error is left untouched. A repeated option overwrites the earlier
// one. --help does not stop the parse, so an unknown option after it still fails.
bool ParseCommandLine(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
  out = LaunchOptions{};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it as an
    // option. With "--seed 5" at i = 1, dst becomes "5", i becomes 2 and the loop goes on at 3.
    auto value = [&](std::string& dst) {
      // "--report --autoplay" is a forgotten value, not a file named "--autoplay".
      if (i + 1 >= argc || std::string(argv[i + 1]).empty() || std::string(argv[i + 1]).starts_with("--")) {
        // An empty value is refused too, which lets the checks after the loop read an empty string
        // as "not given". A single dash passes, as "--report -" needs.
        error = arg + " needs a value";
        return false;
      }
      dst = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") out.headless = true;
    else if (arg == "--check-assets") out.checkAssets = true;
    else if (arg == "--autoplay") out.autoplay = true;
    else if (arg == "--autoplay-loop") out.autoplay = out.autoplayLoop = true;
    else if (arg == "--help" || arg == "-h") out.help = true;
    else if (arg == "--verbose") out.verbose = true;
    else if (arg == "--scene") {
      if (!value(out.scene)) return false;
      if (!engine::IsPlainName(out.scene)) {
        // The message quotes at most 40 characters of the name, then "...", so a very long
        // argument still gives a short line.
        error = "--scene needs a scene name (at most " + std::to_string(engine::kMaxNameLength) +
                " letters, digits and _-. ), not \"" + out.scene.substr(0, 40) +
                (out.scene.size() > 40 ? "...\"" : "\"");
        return false;
      }
    } else if (arg == "--autoplay-profile") {
      if (!value(out.autoplayProfile)) return false;
      if (!game::IsBotProfile(out.autoplayProfile))
        return error = "--autoplay-profile: no bot profile \"" + out.autoplayProfile + "\" (skilled, newcomer)", false;
      // Set only once the profile is accepted; choosing a bot turns the bot on without --autoplay.
      out.autoplay = true;
    } else if (arg == "--script") {
      if (!value(out.scriptFile)) return false;
    } else if (arg == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (arg == "--assets") {
      if (!value(out.assetsDir)) return false;
    } else if (arg == "--report") {
      if (!value(out.reportFile)) return false;
    } else if (arg == "--record") {
      if (!value(out.recordFile)) return false;
    } else if (arg == "--replay") {
      if (!value(out.replayFile)) return false;
    } else if (arg == "--viewer-script") {
      if (!value(out.viewerScript)) return false;
    } else if (arg == "--timeline") {
      if (!value(out.timelineFile)) return false;
    } else if (arg == "--ads") {
      if (!value(v)) return false;
      // The word is checked in v before it is stored. The comma form used here and below assigns
      // the message, then returns the false after the comma.
      if (v != "simulated" && v != "ready" && v != "unready" && v != "fail" && v != "off")
        return error = "--ads needs simulated, ready, unready, fail or off, not \"" + v + "\"", false;
      out.ads = v;
    } else if (arg == "--versus-cpu") {
      if (!value(v)) return false;
      if (v != "easy" && v != "normal" && v != "hard")
        return error = "--versus-cpu needs easy, normal or hard, not \"" + v + "\"", false;
      out.versusCpu = v;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(v)) return false;
      if (!ParseSeconds(v, s))
        return error = "--seconds needs a positive number of seconds up to " +
                       std::to_string(static_cast<int>(LaunchOptions::kMaxSeconds)) + ", not \"" + v + "\"",
               false;
      // The field is optional, so "not given" stays distinct from any number; the same holds for
      // --seed, where 0 is a valid seed.
      out.seconds = s;
    } else if (arg == "--seed") {
      uint64_t seed = 0;
      if (!value(v)) return false;
      if (!ParseSeed(v, seed)) return error = "--seed needs a whole number 0 or more, not \"" + v + "\"", false;
      out.seed = seed;
    } else if (arg == "--host") {
      if (!value(out.host)) return false;
    } else if (arg == "--join") {
      if (!value(out.join)) return false;
    } else if (arg == "--arena") {
      if (!value(out.arena)) return false;
      if (out.arena != "classic" && out.arena != "boxer")
        return error = "--arena needs classic or boxer, not \"" + out.arena + "\"", false;
    } else if (arg == "--net-sim") {
      if (!value(out.netSim)) return false;
    } else if (arg == "--net-build") {
      if (!value(out.netBuild)) return false;
    } else if (arg == "--soak") {
      uint64_t frames = 0;
      if (!value(v)) return false;
      // Zero frames parse as a number but are refused separately.
      if (!ParseSeed(v, frames) || frames == 0)
        return error = "--soak needs a number of frames, 1 or more, not \"" + v + "\"", false;
      out.soakFrames = frames;
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  // Rules between options wait until the whole line is read, so the order in which they were typed
  // does not matter.
  if (!out.host.empty() && !out.join.empty()) return error = "--host and --join: a game is one or the other", false;
  const bool online = !out.host.empty() || !out.join.empty();
  if (online && (!out.replayFile.empty() || !out.recordFile.empty() || out.soakFrames))
    return error = "online play keeps its own replay (replays/online.rbr): no --record, --replay or --soak with it",
           false;
  if (!online && (!out.netSim.empty() || !out.netBuild.empty()))
    return error = "--net-sim and --net-build go with --host or --join", false;
  // Headless, nothing else would end it.
  if (out.autoplayLoop && out.headless && !out.seconds && !out.soakFrames)
    return error = "--autoplay-loop in a headless run needs --seconds S", false;
  return true;
}

// The limit of --seconds is written out by hand here, while the parser's error message takes it
// from kMaxSeconds: change both together, and add a line here for a new option.
std::string CommandLineUsage() {
  // The GNU layout (Usage, Options, Exit status), from which help2man makes the man page.
  return "Usage: ragbrawl [options]\n"
         "  or:  ragbrawl --check-assets [--assets DIR]\n"
         "Plays in a window, or headless for tests and automation; --check-assets validates every\n"
         "scene and prefab of the assets folder and exits.\n"
         "\n"
         "Options:\n"
         "  --headless          no window, no audio device\n"
         "  --scene NAME        start in this scene instead of the menu\n"
         "  --seconds S         stop after S seconds of simulated real time (a decimal, up to 1000000)\n"
         "  --autoplay          the player's fighter is steered by a bot\n"
         "  --autoplay-profile P  the bot plays as P: skilled (the default) or newcomer (a first-time\n"
         "                      player: late, coarse steering); implies --autoplay\n"
         "  --autoplay-loop     the bot plays on after each battle: the next level after a win (the\n"
         "                      first of the next mode after a mode's last), a restart after a loss\n"
         "                      or after the campaign's last level; headless it needs --seconds\n"
         "  --script FILE       automation steps (JSON; step kinds in the README): axis, key, click,\n"
         "                      scene, report, quit, wait_text, wait_clickable, wait_scene,\n"
         "                      wait_focus, click_text, tap, screenshot, type\n"
         "  --seed N            seed every random source\n"
         "  --data-dir DIR      where preferences, logs and screenshots live\n"
         "  --assets DIR        play from another assets folder\n"
         "  --report FILE|-     write a JSON summary at exit (screen, camera, steps, log, ...)\n"
         "  --timeline FILE     one JSON line per second of real time and per scene load\n"
         "  --ads MODE          adverts and rewarded videos: simulated (default; a sponsor card to\n"
         "                      watch or close), ready (every video ready and watched), unready\n"
         "                      (none ready), fail (ready, but never watched to the end), off (no host)\n"
         "  --versus-cpu LEVEL  the two-player arenas' second fighter is the computer's: easy\n"
         "                      (the newcomer bot), normal (the campaign's enemy) or hard (a\n"
         "                      sharper one), as VS CPU picks\n"
         "  --record FILE       write this run's inputs as a replay\n"
         "  --replay FILE       play a replay back (same build only) to the same report; with\n"
         "                      --script, the script is its viewer: keys and the playback controls\n"
         "  --viewer-script F   the viewer's --script of each replay played from the menu\n"
         "  --soak FRAMES       random taps, drags, keys and scene loads for FRAMES frames, checking\n"
         "                      the game's invariants after each; a broken one ends the run (status 1)\n"
         "  --verbose           every log line on the terminal (else warnings and errors only;\n"
         "                      log.txt in the data folder has them all)\n"
         "  --host [ADDR:]PORT  host an online two-player game on this UDP port (every address of\n"
         "                      this machine, or only ADDR); --arena classic|boxer picks the arena\n"
         "  --join HOST:PORT    join the online game hosted there (with --autoplay the bot steers)\n"
         "  --net-sim LINK      tests: a bad link, e.g. delay=100,jitter=20,loss=0.1,dup=0,reorder=0,seed=1\n"
         "  --help              this list\n"
         "\n"
         "Exit status: 0 the run ended as asked, 1 --check-assets found errors, a --soak invariant\n"
         "broke or the report could not be written, 2 a command line or data error (one line names\n"
         "it), 3 a script step failed, 4 a replay played to its end but the world differed from the\n"
         "recording, 5 an online game ended early (the opponent left, the link was lost, out of sync).\n";
}

game::GameLaunch GameLaunchOf(const LaunchOptions& options) {
  game::GameLaunch launch;
  launch.scene = options.scene;
  launch.headless = options.headless;
  launch.autoplay = options.autoplay;
  launch.autoplayLoop = options.autoplayLoop;
  launch.autoplayProfile = options.autoplayProfile;
  launch.ads = options.ads;
  // Hosting and joining both count as online, but only the joining side is player two: --host
  // gives true and false, --join gives true and true.
  launch.online = !options.host.empty() || !options.join.empty();
  launch.playerTwo = !options.join.empty();
  launch.versusCpu = options.versusCpu;
  return launch;
}

void AddLaunchHook(std::function<void(const LaunchOptions&)> hook) { Hooks().push_back(std::move(hook)); }

// A hook must not call AddLaunchHook: growing the vector during this loop could invalidate its
// iterators.
void RunLaunchHooks(const LaunchOptions& options) {
  // Stored before the loop so that a hook calling CurrentLaunchOptions already gets this run's
  // options, not the defaults.
  Current() = options;
  for (auto& hook : Hooks()) hook(options);
}

const LaunchOptions& CurrentLaunchOptions() { return Current(); }

}  // namespace app
