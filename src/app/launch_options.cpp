#include "app/launch_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/dev/autoplay_bot.h"

namespace app {

using namespace engine;

namespace {

std::vector<std::function<void(const LaunchOptions&)>>& Hooks() {
  static std::vector<std::function<void(const LaunchOptions&)>> hooks;
  return hooks;
}

LaunchOptions& Current() {
  static LaunchOptions options;
  return options;
}

// Plain decimal only: no spaces, no hexadecimal, no "inf"; a run ends within kMaxSeconds.
bool ParseSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) && out > 0 &&
         out <= LaunchOptions::kMaxSeconds;
}

bool ParseSeed(const std::string& text, uint64_t& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
  out = LaunchOptions{};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& dst) {
      // "--report --autoplay" is a forgotten value, not a file named "--autoplay".
      if (i + 1 >= argc || std::string(argv[i + 1]).empty() || std::string(argv[i + 1]).starts_with("--")) {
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
    else if (arg == "--scene") {
      if (!value(out.scene)) return false;
    } else if (arg == "--autoplay-profile") {
      if (!value(out.autoplayProfile)) return false;
      if (!game::IsBotProfile(out.autoplayProfile))
        return error = "--autoplay-profile: no bot profile \"" + out.autoplayProfile + "\" (skilled, newcomer)", false;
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
      if (v != "simulated" && v != "ready" && v != "unready" && v != "fail" && v != "off")
        return error = "--ads needs simulated, ready, unready, fail or off, not \"" + v + "\"", false;
      out.ads = v;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(v)) return false;
      if (!ParseSeconds(v, s))
        return error = "--seconds needs a positive number of seconds up to " +
                       std::to_string(static_cast<int>(LaunchOptions::kMaxSeconds)) + ", not \"" + v + "\"",
               false;
      out.seconds = s;
    } else if (arg == "--seed") {
      uint64_t seed = 0;
      if (!value(v)) return false;
      if (!ParseSeed(v, seed)) return error = "--seed needs a whole number 0 or more, not \"" + v + "\"", false;
      out.seed = seed;
    } else if (arg == "--soak") {
      uint64_t frames = 0;
      if (!value(v)) return false;
      if (!ParseSeed(v, frames) || frames == 0)
        return error = "--soak needs a number of frames, 1 or more, not \"" + v + "\"", false;
      out.soakFrames = frames;
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  // Headless, nothing else would end it.
  if (out.autoplayLoop && out.headless && !out.seconds && !out.soakFrames)
    return error = "--autoplay-loop in a headless run needs --seconds S", false;
  return true;
}

std::string CommandLineUsage() {
  return "usage: ragbrawl [options]            play in a window\n"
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
         "                      wait_focus, click_text, screenshot, type\n"
         "  --seed N            seed every random source\n"
         "  --data-dir DIR      where preferences, logs and screenshots live\n"
         "  --assets DIR        play from another assets folder\n"
         "  --report FILE|-     write a JSON summary at exit (screen, camera, steps, log, ...)\n"
         "  --timeline FILE     one JSON line per second of real time and per scene load\n"
         "  --ads MODE          adverts and rewarded videos: simulated (default; a sponsor card to\n"
         "                      watch or close), ready (every video ready and watched), unready\n"
         "                      (none ready), fail (ready, but never watched to the end), off (no host)\n"
         "  --record FILE       write this run's inputs as a replay\n"
         "  --replay FILE       play a replay back (same build only) to the same report; with\n"
         "                      --script, the script is its viewer: keys and the playback controls\n"
         "  --viewer-script F   the viewer's --script of each replay played from the menu\n"
         "  --soak FRAMES       random taps, drags, keys and scene loads for FRAMES frames, checking\n"
         "                      the game's invariants after each; a broken one ends the run (status 1)\n"
         "  --help              this list\n"
         "ragbrawl --check-assets [--assets DIR]   validate all scenes and prefabs\n"
         "exit status: 0 the run ended as asked, 1 --check-assets found errors, a --soak invariant broke\n"
         "or the report could not be written, 2 a command line or data error (one line names it),\n"
         "3 a script step failed,\n"
         "4 a replay played to its end but the world differed from the recording\n";
}

game::GameLaunch GameLaunchOf(const LaunchOptions& options) {
  game::GameLaunch launch;
  launch.scene = options.scene;
  launch.headless = options.headless;
  launch.autoplay = options.autoplay;
  launch.autoplayLoop = options.autoplayLoop;
  launch.autoplayProfile = options.autoplayProfile;
  launch.ads = options.ads;
  return launch;
}

void AddLaunchHook(std::function<void(const LaunchOptions&)> hook) { Hooks().push_back(std::move(hook)); }

void RunLaunchHooks(const LaunchOptions& options) {
  Current() = options;
  for (auto& hook : Hooks()) hook(options);
}

const LaunchOptions& CurrentLaunchOptions() { return Current(); }

}  // namespace app
