#include "app/game_app.h"

#ifndef __EMSCRIPTEN__
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/replay_session.h"
#include "app/run_report.h"
#include "app/soak.h"
#include "app/timeline.h"
#include "engine/assets/asset_checker.h"
#include "engine/audio/audio_listener.h"
#include "engine/automation/automation_script.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/files/data_folder.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/input/pointer_events.h"
#include "engine/net/transport.h"
#include "engine/platform/device.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/build_list.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/flow/online/online_screens.h"
#include "game/flow/online/online_session.h"
#include "game/state/pref_keys.h"

namespace app {

using namespace engine;

namespace fs = std::filesystem;

namespace {

// The run's real time: the clock's, plus what online rounds took off it when each restarted it
// (a script and --seconds go on across them).
double RunClock() { return Time::realtimeAsDouble() + game::OnlineSession::CarriedClock(); }

}  // namespace

struct GameApp::State {
  LaunchOptions options;
  std::unique_ptr<Platform> platform;
  Debug::Capture log{kReportLogLines};  // a bounded tail of the run, for the report
  std::optional<AutomationScript> script;
  Timeline timeline;
  std::unique_ptr<World> world;
  ReplaySession replay;
  std::optional<std::string> pendingPlay;  // a replay the menu asked to play
  std::vector<DataValue> watched;          // playbacks run from the menu, for the report
  bool timelineOpened = false;
  bool fullScreenSeen = false;  // Screen's full-screen state the preference last recorded
  std::optional<Soak> soak;
  std::string soakFailure;
  uint64_t frame = 0;        // frames run, across the loops of one run
  double viewerSeconds = 0;  // a playback's own clock: its script runs on it, paused or not

  bool started = false;
  std::optional<std::string> ended;  // why the run ended, once it has
  std::optional<int> exitCode;       // once it has shut down

  bool StartUp();
  bool StartOnline();
  std::optional<std::string> OnlineTick(game::OnlineSession& online);
  bool AssetsCanStart(const std::string& scene);
  std::optional<std::string> Step();
  void PlayFromMenu();
  bool Report(std::optional<std::string> exit, std::string* why);
};

GameApp::GameApp(LaunchOptions options, std::unique_ptr<Platform> platform) : s_(std::make_unique<State>()) {
  s_->options = std::move(options);
  s_->platform = std::move(platform);
}

GameApp::~GameApp() { RunReport::RemoveField("replays_watched"); }

std::string GameApp::FindAssetsFolder(const std::string& given) {
  if (!given.empty()) return given;
#ifdef __EMSCRIPTEN__
  return "/assets";  // where the page's data file puts them
#endif
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; !ec && up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
    std::error_code missing;  // a folder without the file is no error: look one level up
    if (fs::is_regular_file(dir / "assets" / BuildList::kFile, missing)) return (dir / "assets").string();
  }
  // An installed game keeps its assets in ../share/ragbrawl beside bin/.
  if (!ec) {
    const fs::path installed =
        fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "share" / "ragbrawl" / "assets";
    std::error_code missing;
    if (!ec && fs::is_regular_file(installed / BuildList::kFile, missing)) return installed.string();
  }
#ifdef RAGBRAWL_CHECKOUT_ASSETS
  // A build folder outside its checkout still knows where it was built from.
  std::error_code missing;
  if (fs::is_regular_file(fs::path(RAGBRAWL_CHECKOUT_ASSETS) / BuildList::kFile, missing))
    return RAGBRAWL_CHECKOUT_ASSETS;
#endif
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

namespace {

// A headless run asked to stop by SIGTERM, SIGHUP or SIGINT ends as a quit does: its record,
// report and timeline are written. A second signal stops it at once (the handler is reset).
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

const char* StopSignalName(int signal) {
  return signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : signal == SIGINT ? "SIGINT" : "signal";
}

}  // namespace

int GameApp::Run() {
  constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
  struct sigaction before[3]{};
  const bool catching = s_->options.headless;
  if (catching) {
    stopSignal = 0;
    struct sigaction on {};
    on.sa_handler = OnStopSignal;
    on.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&on.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &on, &before[i]);
  }
  Start();
  while (!Step()) {
  }
  const int code = Finish();
  if (catching)
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before[i], nullptr);
  return code;
}

std::optional<int> GameApp::Start() {
  State& s = *s_;
  if (s.started) return std::nullopt;  // once
  if (s.ended) return kExitStartup;
  s.started = s.StartUp();
  if (!s.started) {
    s.ended = "error";
    return kExitStartup;
  }
  if (s.options.soakFrames) s.soak.emplace(s.options.seed.value_or(1));
  return std::nullopt;
}

std::optional<std::string> GameApp::Step() {
  State& s = *s_;
  if (s.ended) return s.ended;
  if (!s.started) return s.ended = "error";  // Start() was never called
  std::optional<std::string> ended = s.Step();
#ifndef __EMSCRIPTEN__
  while (ended == ReplaySession::kPlayRequested) {
    s.PlayFromMenu();
    ended = s.Step();
  }
#endif
  s.ended = ended;
  return ended;
}

int GameApp::Finish() {
  State& s = *s_;
  if (s.exitCode) return *s.exitCode;
  const bool started = s.started;
  const std::string exit = s.ended.value_or("stopped");
  s.ended = exit;
  if (started && s.script) s.script->WarnUnfinished(RunClock());
  Debug::Log("run ended: " + exit);
  std::string why;
  std::string replayWhy;
  const bool replayWritten = !started || s.replay.Finish(exit, &replayWhy);
  // The report's "net" field reads the session: it goes after the report.
  if (!replayWritten) Debug::LogError(replayWhy);
  const bool reported = s.Report(exit, &why);
  if (!reported) Debug::LogError(why);
  s.timeline.Close();
  s.world.reset();
  // After the teardown, so writes made while objects are destroyed are kept; a run that never
  // started changed nothing and rewrites nothing.
  if (started) PlayerPrefs::Save();
  PlayerPrefs::SetBatchedSaves(false);  // writes what is marked, this last save included
  Debug::CloseLogFile();
  const game::OnlineSession* online = game::OnlineSession::Current();
  const std::string onlineEnd = online && online->endsRun() ? online->endReason() : "";
  game::OnlineSession::Close();
  s.exitCode = [&] {
    if (!started) return kExitStartup;
    if (onlineEnd == "no-connection" || onlineEnd == "refused") return kExitStartup;
    if (!onlineEnd.empty() && onlineEnd != "round-over") return kExitOnlineEnded;
    if (!reported || !replayWritten || !s.soakFailure.empty() || !s.timeline.failure().empty() ||
        !Debug::LogFileFailure().empty())
      return kExitFailed;
    if (s.replay.player() && s.replay.player()->divergedAt()) return kExitReplayDiverged;
    return s.script && s.script->failedSteps() > 0 ? kExitScriptFailed : kExitOk;
  }();
  return *s.exitCode;
}

// False, with the reason logged, when the run cannot start.
bool GameApp::State::StartUp() {
  std::string replayWhy;
  if (!replay.Prepare(options, &replayWhy)) {
    Debug::LogError(replayWhy);
    return false;
  }
  const LaunchOptions& o = options;
  // The assets and the script first: a run that cannot start leaves the data folder as it was.
  Resources::SetAssetsRoot(FindAssetsFolder(o.assetsDir));
  if (!AssetsCanStart(o.scene)) return false;
  std::vector<DataError> errors;
  LayerSettings::LoadFromAssets(errors);
  if (!o.scriptFile.empty()) script = AutomationScript::Load(o.scriptFile, errors);
  for (const DataError& e : errors) Debug::LogError(e.ToString());
  if (!errors.empty()) return false;
  const std::string dataDir = ResolveDataFolder(o.dataDir);
  if (replay.playing()) {
    // Playback leaves the data folder alone: its preferences come from the replay.
  } else if (DataFolderIsReadOnly()) {
    PlayerPrefs::OpenReadOnly(dataDir, "the folder is read-only");
  } else if (!LockDataFolder(dataDir)) {
    // Two instances saving one folder lose each other's coins: this one stands aside.
    Debug::LogWarning("another instance of the game holds the data folder " + dataDir +
                      " (instance.lock): this run reads its preferences, keeps its changes in memory " +
                      "and writes no log file there");
    PlayerPrefs::OpenReadOnly(dataDir, "another instance holds the folder");
  } else {
    PlayerPrefs::Open(dataDir);
    // A frame's saves become one write at its end (a tap that buys and equips: one fsync).
    PlayerPrefs::SetBatchedSaves(true);
    replay.KeepLastBattle();
    Debug::OpenLogFile((fs::path(dataDir) / "log.txt").string());
  }
  if (script)
    script->SetReportWriter([this](std::string* why) {
      if (!options.reportFile.empty()) return Report(std::nullopt, why);
      if (why) *why = "no --report destination was given";
      return false;
    });
  if (o.seed) Random::InitState(*o.seed);
  replay.Start(o, script ? &*script : nullptr);

  world = std::make_unique<World>();
  replay.WatchScenes();
  if (std::string why; !o.timelineFile.empty() && !timelineOpened && !timeline.Open(o.timelineFile, &why)) {
    Debug::LogError(why);
    return false;
  }
  timelineOpened = true;  // one timeline for the whole run, playbacks from the menu included
  // The window opens as the player left it (F11 or the option).
  if (!platform->headless() && !replay.playing())
    Screen::SetFullScreen(PlayerPrefs::GetInt(game::keys::FullScreen) == 1);
  fullScreenSeen = Screen::fullScreen();
  // A playback reads the recorded axes and keys, so the bindings only matter to live play.
  KeyBindings::Load(PlayerPrefs::GetString(game::keys::KeyBindings),
                    std::string("the preference ") + game::keys::KeyBindings);
  // Engine systems that need the window backend (rendering, audio) are added here.
  RunLaunchHooks(o);
  if (!StartOnline()) return false;
  return o.scene.empty() ? SceneManager::LoadSceneNow(0) : SceneManager::LoadSceneNow(o.scene);
}

// --host / --join: the link opens before the first frame; the battle loads once both are in.
bool GameApp::State::StartOnline() {
  const LaunchOptions& o = options;
  if (o.host.empty() && o.join.empty()) return true;
  game::OnlineConfig c;
  c.role = o.host.empty() ? game::NetRole::Join : game::NetRole::Host;
  std::string why;
  if (!net::ParseEndpoint(c.role == game::NetRole::Host ? o.host : o.join, c.address, c.port, &why) ||
      (!o.netSim.empty() && !net::ParseLinkConditions(o.netSim, c.link, &why))) {
    Debug::LogError(why);
    return false;
  }
  if (c.role == game::NetRole::Join && c.address.empty()) {
    Debug::LogError("--join needs HOST:PORT, not \"" + o.join + "\"");
    return false;
  }
  c.arena = o.arena == "boxer" ? "2PlayerBoxer" : "2 Player";
  c.seed = o.seed.value_or(Random::seed());
  c.buildAs = o.netBuild;
  c.ads = o.ads;
  c.headless = o.headless;
  c.stopAfterRound = o.headless && o.scriptFile.empty();
  if (!game::OnlineSession::Begin(c, &why)) {
    Debug::LogError("online: " + why);
    return false;
  }
  // Headless a script reads what the overlay says.
  if (!o.headless || !o.scriptFile.empty()) game::OnlineOverlay::Install();
  return true;
}

// One tick of an online battle: a lockstep frame when both sticks are in, else the frame held.
// Nothing while the run goes on; else why it ends.
std::optional<std::string> GameApp::State::OnlineTick(game::OnlineSession& online) {
  if (online.battleRunning() && !online.frameReady()) {
    online.Held();
    // Headless there is nothing to show and no frame pacing: wait for the packet (a moment
    // at most) instead of spinning.
    if (platform->headless()) {
      online.WaitForPacket(1);
      return std::nullopt;
    }
    game::OnlineOverlay::RefreshHeld();
    world->Redraw();
    platform->Present();
    return std::nullopt;
  }
  // A rematch's frame 0 runs in the menu: drawn, it would flash up between the rounds.
  const bool unseen = online.roundStartFrame();
  if (unseen) RenderSystem::Of(*world).SetDrawSuspended(true);
  world->Frame(online.BeginFrame());
  if (unseen) RenderSystem::Of(*world).SetDrawSuspended(false);
  online.EndFrame();
  platform->Present();
  timeline.Tick(Time::realtimeAsDouble());
  if (Device::quitRequested()) return Device::quitReason();
  ++frame;
  return std::nullopt;
}

// False, with a line naming the folder and what it lacks, when no run can start from the
// assets: no folder, no build list, no scene in it, or no file for the first scene.
bool GameApp::State::AssetsCanStart(const std::string& scene) {
  const fs::path root = Resources::assetsRoot();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    Debug::LogError("there is no assets folder at " + root.string() + " (give one with --assets DIR)");
    return false;
  }
  const std::string head = "cannot start from the assets folder " + root.string() + ": ";
  if (!fs::exists(root / BuildList::kFile, ec)) {
    Debug::LogError(head + "it has no " + BuildList::kFile + " (give the game's assets with --assets DIR)");
    return false;
  }
  std::vector<DataError> errors;
  const BuildList list = BuildList::Load(errors);
  for (const DataError& e : errors) Debug::LogError(e.ToString());
  if (!errors.empty() || list.scenes().empty()) {
    Debug::LogError(head + BuildList::kFile + (errors.empty() ? " lists no scene" : " has errors (above)"));
    return false;
  }
  const std::string first = scene.empty() ? list.NameAt(0) : scene;
  if (list.IndexOf(first) < 0) return true;  // the scene loader says so, as for any unknown scene
  if (!fs::exists(root / BuildList::SceneFile(first), ec)) {
    Debug::LogError(head + "it has no " + BuildList::SceneFile(first) + " for the scene \"" + first + "\"" +
                    (scene.empty() ? ", the first of its build list" : ""));
    return false;
  }
  return true;
}

// One tick of the main loop: events, due script steps, the world's frames, present. Returns
// why the run ends, or nothing while it goes on.
std::optional<std::string> GameApp::State::Step() {
  const LaunchOptions& o = options;
  if (const int signal = stopSignal) return std::string(StopSignalName(signal));
  if (soak && frame >= *o.soakFrames) {
    Debug::Log("soak: " + std::to_string(frame) + " frames, " + soak->Summary() + ", every invariant held");
    return "soak";
  }
  if (o.seconds && RunClock() >= *o.seconds - 1e-6) return "seconds";
  if (std::optional<std::string> ended = replay.Ended()) return *ended;
  if (!replay.playing() && pendingPlay) return ReplaySession::kPlayRequested;
  replay.BeforePump();
  if (!platform->PumpEvents()) return "window-closed";
  if (Screen::fullScreen() != fullScreenSeen) {
    fullScreenSeen = Screen::fullScreen();
    if (!replay.playing()) {
      PlayerPrefs::SetInt(game::keys::FullScreen, fullScreenSeen ? 1 : 0);
      PlayerPrefs::Save();
    }
  }
  if (script) script->RunDue(replay.playing() ? viewerSeconds : RunClock());
  if (script && script->quitRequested()) {
    // A screenshot asked for just before the quit is drawn and saved first.
    if (RenderSystem::Of(*world).screenshotsPending()) world->Redraw();
    return "quit";
  }
  if (soak) soak->Act(frame);
  if (game::OnlineSession* online = game::OnlineSession::Current()) {
    online->Service();
    if (online->phase() == game::OnlineSession::Phase::Ended && online->endsRun()) {
      // Back to the menu, as a player would be, and the run ends with why.
      if (online->endReason() != "round-over") SceneManager::LoadSceneNow(0);
      return online->endReason();
    }
    if (online->battleRunning()) return OnlineTick(*online);
    // Headless, the menu's frames go at the pace of a window's while the other side is awaited:
    // --seconds then bounds the wait in real time.
    if (platform->headless()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  const float liveSeconds = platform->NextFrameSeconds();
  if (liveSeconds > 0 && liveSeconds < 1) viewerSeconds += liveSeconds;
  const int frames = replay.FramesThisTick();
  if (frames == 0) {
    world->Redraw();  // a paused playback: its controls change, the battle stands still
    platform->Present();
    ++frame;
    return std::nullopt;
  }
  // The run before a replay's battle goes by unseen and unheard: none of its frames is drawn,
  // so an older battle of the run never flashes up (drawing and the volume change nothing the
  // game computes); the first frame drawn is the battle's.
  const bool unseen = replay.catchingUp() && !platform->headless();
  const float volume = AudioListener::volume();
  if (unseen) AudioListener::SetVolume(0);
  for (int i = 0; i < frames && !replay.Ended(); ++i) {
    if (unseen) RenderSystem::Of(*world).SetDrawSuspended(replay.catchingUp());
    world->Frame(replay.Frame(liveSeconds));
    PlayerPrefs::EndFrame();
    replay.EndFrame();
  }
  if (unseen) {
    RenderSystem::Of(*world).SetDrawSuspended(false);
    AudioListener::SetVolume(volume);
  }
  platform->Present();
  if (!pendingPlay) pendingPlay = game::SavedReplays::TakePlayRequest();
  timeline.Tick(Time::realtimeAsDouble());
  if (soak && !soak->Check(frame, log.errors().size() + log.droppedErrors(), &soakFailure)) {
    Debug::LogError("soak: " + soakFailure + " (" + soak->Summary() + ")");
    return "soak-failed";
  }
  PlayerPrefs::EndFrame();  // what the script steps or the pumped events saved
  if (Device::quitRequested()) {
    if (!soak) return Device::quitReason();
    Device::ClearQuitRequest();  // a random tap on Quit: the soak goes on
  }
  ++frame;
  return std::nullopt;
}

std::string GameApp::requestedReplay() const { return s_->pendingPlay.value_or(""); }

#ifndef __EMSCRIPTEN__
// Plays the replay the menu asked for in a process of its own (a fresh game, as on the command
// line: nothing this run holds in memory can change the battle) and waits for it with this
// window's events drained; the run goes on in the menu.
void GameApp::State::PlayFromMenu() {
  const std::string path = *pendingPlay;
  pendingPlay.reset();
  const std::string reportPath =
      (fs::path(DataFolder()) / game::SavedReplays::kFolder / ".playback-report.json").string();
  std::error_code ec;
  fs::remove(reportPath, ec);
  std::vector<std::string> args = {
      "/proc/self/exe",        "--replay", path,      "--data-dir", DataFolder(), "--assets",
      Resources::assetsRoot(), "--report", reportPath};
  if (options.headless) args.push_back("--headless");
  if (!options.viewerScript.empty()) args.insert(args.end(), {"--script", options.viewerScript});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  DataValue w = DataValue::Object();
  w.Add("file", DataValue::String(path));
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
    Debug::LogError("cannot start the replay " + path + ": " + std::strerror(errno));
    w.Add("ended", DataValue::String("error"));
  } else {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (!platform->PumpEvents()) kill(pid, SIGTERM);  // closing this window ends the playback too
      if (platform->headless()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      else platform->Wait();
    }
    Input::Reset();  // presses made on this window meanwhile are not the menu's
    PointerEvents::Reset();
    std::vector<DataError> errors;
    const std::optional<DataValue> played = ReadDataFile(reportPath, reportPath, errors);
    const DataValue* r = played ? played->Find("replay") : nullptr;
    w.Add("ended", DataValue::String(played && played->Find("exit") && played->Find("exit")->isString()
                                         ? played->Find("exit")->asString()
                                         : "error"));
    w.Add("exit_status", DataValue::Int(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
    for (const char* field : {"frames", "played", "diverged_at_frame", "speed_changes"})
      if (r && r->Find(field)) w.Add(field, *r->Find(field));
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitStartup)
      Debug::LogError("the replay " + path + " could not be played (see its log above)");
  }
  watched.push_back(std::move(w));
  RunReport::AddField("replays_watched", [this] {
    DataValue list = DataValue::Array();
    for (const DataValue& v : watched) list.Push(v);
    return list;
  });
}
#endif

bool GameApp::State::Report(std::optional<std::string> exit, std::string* why) {
  if (options.reportFile.empty()) return true;
  const std::vector<LogLine> tail = log.Tail();
  const RunReportInput input{&tail,         script ? &*script : nullptr, std::move(exit),
                             &log.errors(), log.droppedLines(),          log.droppedErrors()};
  const DataValue report = RunReport::Build(input);
  return RunReport::Write(report, options.reportFile, why);
}

}  // namespace app
