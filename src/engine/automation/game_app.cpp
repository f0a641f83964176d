/*
 * Runs the game from its launch options to an exit status, or checks the assets and prints what is
 * wrong with them. A run sets up the assets root, layers, script, preferences and log, then the
 * world and first scene, and then loops: pump events, run due script steps, advance the world,
 * present. The state object holds the platform, the captured log, the script and the world; the
 * report is built from that log and script.
 */
#include "engine/automation/game_app.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/automation/automation_script.h"
#include "engine/automation/run_report.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/asset_checker.h"
#include "engine/platform/data_folder.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/build_list.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace engine {

namespace fs = std::filesystem;

// Members are destroyed in reverse order, so a world that is still there goes before the script,
// the log capture and the platform.
struct GameApp::State {
  LaunchOptions options;
  std::unique_ptr<Platform> platform;
  Debug::Capture log;  // every line of the run, for the report
  std::optional<AutomationScript> script;
  std::unique_ptr<World> world;
};

GameApp::GameApp(LaunchOptions options, std::unique_ptr<Platform> platform) : s_(std::make_unique<State>()) {
  s_->options = std::move(options);
  s_->platform = std::move(platform);
}

GameApp::~GameApp() = default;

// A given folder is taken as it is, without a check. Otherwise the search starts beside the
// program rather than in the working directory; "assets" relative to the working directory is the
// last resort.
std::string GameApp::FindAssetsFolder(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; !ec && up < 4 && !dir.empty(); ++up, dir = dir.parent_path())
    if (fs::is_regular_file(dir / "assets" / BuildList::kFile, ec)) return (dir / "assets").string();
  return "assets";
}

int GameApp::CheckAssets(const LaunchOptions& options) {
  Resources::SetAssetsRoot(FindAssetsFolder(options.assetsDir));
  PlayerPrefs::ResetInMemory();  // nothing the check does may reach the player's files
  const AssetCheckReport report = AssetChecker::CheckAll();
  for (const DataError& e : report.errors) std::printf("%s\n", e.ToString().c_str());
  std::printf("check-assets: %s: %d scene(s), %d prefab(s), %d other resource(s), %zu error(s)\n",
              Resources::assetsRoot().c_str(), report.scenes, report.prefabs, report.resources, report.errors.size());
  return report.errors.empty() ? kExitOk : kExitFailed;
}

int GameApp::Run() {
  State& s = *s_;
  const LaunchOptions& o = s.options;
  Resources::SetAssetsRoot(FindAssetsFolder(o.assetsDir));
  if (!fs::is_directory(Resources::assetsRoot())) {
    Debug::LogError("there is no assets folder at " + Resources::assetsRoot() + " (give one with --assets DIR)");
    return kExitStartup;
  }
  std::vector<DataError> layerErrors;
  if (!LayerSettings::LoadFromAssets(layerErrors)) {
    for (const DataError& e : layerErrors) Debug::LogError(e.ToString());
    return kExitStartup;
  }
  if (!o.scriptFile.empty()) {
    std::vector<DataError> errors;
    s.script = AutomationScript::Load(o.scriptFile, errors);
    for (const DataError& e : errors) Debug::LogError(e.ToString());
    if (!s.script) return kExitStartup;
  }
  const std::string dataDir = ResolveDataFolder(o.dataDir);
  PlayerPrefs::Open(dataDir);
  Debug::OpenLogFile((fs::path(dataDir) / "log.txt").string());
  // Seeded before the world, the launch hooks and the first scene, so random draws they make
  // follow from the seed.
  if (o.seed) Random::InitState(*o.seed);

  s.world = std::make_unique<World>();
  // Engine systems that need the window backend (rendering, audio) are added here.
  RunLaunchHooks(o);

  // Succeeds without writing when no report file was asked for. A report made mid-run passes no
  // exit word, as the run has not ended.
  auto report = [&](std::optional<std::string> exit, std::string* why) {
    if (o.reportFile.empty()) return true;
    return RunReport::Write(RunReport::Build({&s.log.lines(), s.script ? &*s.script : nullptr, std::move(exit)}),
                            o.reportFile, why);
  };
  if (s.script)
    s.script->SetReportWriter([&](std::string* why) {
      if (!o.reportFile.empty()) return report(std::nullopt, why);
      if (why) *why = "no --report destination was given";
      return false;
    });

  // Stays "error" when the first scene does not load; the breaks out of the loop each set another
  // word.
  std::string exit = "error";
  const bool started = o.scene.empty() ? SceneManager::LoadSceneNow(0) : SceneManager::LoadSceneNow(o.scene);
  if (started) {
    Platform& platform = *s.platform;
    while (true) {
      // The microsecond of slack absorbs rounding in the clock: a limit of 10 is reached at
      // 9.999999.
      if (o.seconds && Time::realtimeAsDouble() >= *o.seconds - 1e-6) { exit = "seconds"; break; }
      if (!platform.PumpEvents()) { exit = "window-closed"; break; }
      // Steps run after the pump and before the world's frame, so the world sees their input in
      // the same frame. A quit step ends the run without a further frame.
      if (s.script) s.script->RunDue(Time::realtimeAsDouble());
      if (s.script && s.script->quitRequested()) { exit = "quit"; break; }
      s.world->Frame(platform.NextFrameSeconds());
      platform.Present();
    }
  }
  // Logged before the report is built, so the captured lines include it.
  Debug::Log("run ended: " + exit);
  PlayerPrefs::Save();
  std::string why;
  const bool reported = report(exit, &why);
  if (!reported) Debug::LogError(why);
  // The world goes before the log file closes, so lines logged during its destruction can still be
  // written there.
  s.world.reset();
  Debug::CloseLogFile();
  if (!started) return kExitStartup;
  return reported ? kExitOk : kExitFailed;
}

}  // namespace engine
