#include "app/replay_session.h"

#include <algorithm>
#include <filesystem>

#include "app/run_report.h"
#include "engine/automation/automation_script.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/data/data_value.h"
#include "engine/files/atomic_file.h"
#include "engine/files/data_folder.h"
#include "engine/files/failed_writes.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/dev/autoplay_bot.h"
#include "game/flow/gui_manager.h"
#include "game/flow/gui_screen_space.h"
#include "game/flow/online/online_session.h"
#include "game/state/session.h"

namespace app {

using namespace engine;

namespace fs = std::filesystem;

namespace {

// The launch options a replay keeps beyond the seed and the scene (SavedReplays::Format): the
// bot steering the player's fighter ("1") and how the desktop host answers adverts. The
// battle the file shows is its marked section.
constexpr const char* kAutoplayField = "autoplay";
constexpr const char* kAdsField = "ads";
constexpr const char* kVersusCpuField = "versus-cpu";  // a duel against the computer started by --versus-cpu

// Names a player types for a saved replay: no folders, no hidden files.
bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 40 || name.front() == ' ' || name.back() == ' ') return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == ' ' || c == '-' || c == '_')) return false;
  return true;
}

// A recording's text to its file; an empty text is the recorder failing to read its frames
// back (it logged why), never a file to write.
bool WriteRecording(const std::string& path, const std::string& text, std::string* error) {
  if (text.empty()) {
    *error = "the recording's earlier frames cannot be read back";
    return false;
  }
  return WriteFileAtomically(path, text, error);
}

}  // namespace

const char* ReplaySpeedName(ReplaySpeed s) {
  switch (s) {
    case ReplaySpeed::Paused: return "paused";
    case ReplaySpeed::Slow: return "slow";
    case ReplaySpeed::Normal: return "normal";
    case ReplaySpeed::Double: return "double";
  }
  return "normal";
}

void ReplaySession::SetSpeed(ReplaySpeed s) {
  if (s == speed_) return;
  speed_ = s;
  if (player_ && speedChanges_.size() < kMaxSpeedChanges) speedChanges_.push_back({player_->nextFrame(), s});
}

double ReplaySession::playedSeconds() const { return player_ ? player_->playedSeconds() : 0; }
double ReplaySession::totalSeconds() const { return player_ ? player_->totalSeconds() : 0; }

void ReplaySession::SetLiveControls(std::string rootName,
                                    std::function<void(const std::vector<PointerEvent>&)> handler) {
  controlsRoot_ = std::move(rootName);
  liveHandler_ = std::move(handler);
}

ReplaySession::ReplaySession() { SetCurrent(this); }

ReplaySession::~ReplaySession() {
  if (ReplayHost::Current() == this) SetCurrent(nullptr);
  RunReport::RemoveField("replay");
}

ReplaySession* ReplaySession::Current() { return static_cast<ReplaySession*>(ReplayHost::Current()); }

bool ReplaySession::Prepare(LaunchOptions& o, std::string* why) {
  headless_ = o.headless;
  recordPath_ = o.recordFile;
  replayPath_ = o.replayFile;
  if (!replayPath_.empty()) {
    if (!o.recordFile.empty()) {
      if (why) *why = "--replay plays the recorded inputs: it cannot be combined with --record";
      return false;
    }
    player_ = ReplayPlayer::Load(replayPath_, game::SavedReplays::Format(), ReplayBuildIdentity(), why);
    if (!player_) return false;
    const ReplayHeader& h = player_->header();
    o.scene = h.scene;
    o.seed = h.seed;
    const std::string* autoplay = h.Field(kAutoplayField);
    const std::string* ads = h.Field(kAdsField);
    // "1": the skilled bot; a profile's name: that bot.
    o.autoplay = autoplay && (*autoplay == "1" || game::IsBotProfile(*autoplay));
    if (autoplay && game::IsBotProfile(*autoplay)) o.autoplayProfile = *autoplay;
    o.ads = ads ? *ads : LaunchOptions{}.ads;
    const std::string* cpu = h.Field(kVersusCpuField);
    if (cpu && *cpu != "easy" && *cpu != "normal" && *cpu != "hard") {
      if (why) *why = "replay " + replayPath_ + ": bad versus-cpu level \"" + *cpu + "\" (easy, normal or hard)";
      return false;
    }
    o.versusCpu = cpu ? *cpu : "";
    o.seconds.reset();  // the recording decides when it ends
    return true;
  }
  // A window run records even without --record: it keeps its last battle.
  record_ = !recordPath_.empty() || !o.headless;
  if (record_ && !o.seed) o.seed = Random::seed();
  return true;
}

void ReplaySession::Start(const LaunchOptions& o, AutomationScript* script) {
  if (player_ && script)
    script->SetViewerOnly([this](const std::string& path) {
      return liveHandler_ && !controlsRoot_.empty() && (path == controlsRoot_ || path.starts_with(controlsRoot_ + "/"));
    });
  if (player_) {
    // The recorded run's preferences, in memory only: a replay never spends the player's coins.
    PlayerPrefs::ResetInMemory();
    for (const auto& [key, value] : player_->header().prefs) {
      if (auto* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
      else if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
      else PlayerPrefs::SetString(key, std::get<std::string>(value));
    }
  } else if (record_) {
    ReplayHeader h;
    h.build = ReplayBuildIdentity();
    h.seed = o.seed.value_or(0);
    h.scene = o.scene;
    h.fields = {{kAutoplayField, !o.autoplay                      ? "0"
                                 : o.autoplayProfile == "skilled" ? "1"
                                                                  : o.autoplayProfile},
                {kAdsField, o.ads}};
    if (!o.versusCpu.empty()) h.fields.emplace_back(kVersusCpuField, o.versusCpu);
    for (const auto& [key, value] : PlayerPrefs::All()) h.prefs.emplace_back(key, value);
    recorder_.Begin(game::SavedReplays::Format(), std::move(h));
    if (script)
      script->SetStepObserver([this](const ScriptStep& step) {
        if (!step.ok) return;  // a failed step did nothing to replay
        if (step.kind == ScriptStep::Kind::Click) recorder_.AddAction({ReplayAction::Kind::Click, step.target, 0});
        if (step.kind == ScriptStep::Kind::Scene) recorder_.AddAction({ReplayAction::Kind::Scene, step.target, 0});
        if (step.kind == ScriptStep::Kind::ClickText)
          recorder_.AddAction({ReplayAction::Kind::ClickText, step.target, 0});
        if (step.kind == ScriptStep::Kind::Axis)
          recorder_.AddAction({ReplayAction::Kind::Axis, step.target, step.value});
      });
  }
  RunReport::RemoveField("replay");
  if (!player_ && recordPath_.empty()) return;  // the automatic one stays quiet
  if (!player_ && !recorder_.active()) return;
  RunReport::AddField("replay", [this] {
    DataValue r = DataValue::Object();
    r.Add("mode", DataValue::String(player_ ? "play" : "record"));
    r.Add("file", DataValue::String(player_ ? replayPath_ : recordPath_));
    if (player_) {
      r.Add("frames", DataValue::Int(player_->frameCount()));
      r.Add("played", DataValue::Int(player_->nextFrame()));
      r.Add("checkpoints_matched", DataValue::Int(player_->checkpointsMatched()));
      r.Add("diverged_at_frame", player_->divergedAt() ? DataValue::Int(*player_->divergedAt()) : DataValue::Null());
      r.Add("battle_from_frame", DataValue::Int(player_->sectionStart()));
      r.Add("speed", DataValue::String(ReplaySpeedName(speed_)));
      DataValue changes = DataValue::Array();
      for (const SpeedChange& c : speedChanges_) {
        DataValue change = DataValue::Object();
        change.Add("frame", DataValue::Int(c.frame));
        change.Add("speed", DataValue::String(ReplaySpeedName(c.speed)));
        changes.Push(std::move(change));
      }
      r.Add("speed_changes", std::move(changes));
    } else {
      r.Add("frames", DataValue::Int(recorder_.frames()));
    }
    return r;
  });
}

void ReplaySession::WatchScenes() {
  if (player_ || !recorder_.active()) return;
  SceneManager::AddSceneLoadedListener([this](const Scene& scene) { SceneLoaded(scene); });
}

void ReplaySession::SceneLoaded(const Scene& scene) {
  // A load runs at the end of a frame: the new scene's first frame is the next one.
  const int first = recorder_.frames() + (inFrame_ ? 1 : 0);
  if (battleStart_) WriteLast("battle-left");
  // Build index 0 is the menu; every other scene is a battle. An online battle runs on inputs
  // of two machines: its own replay keeps it (game::OnlineSession), this one would not play back.
  battleStart_.reset();
  fightStart_.reset();
  resultAt_.reset();
  cutMarked_ = false;
  recorder_.ClearCut();
  battleScene_ = scene.name;
  if (scene.buildIndex > 0 && !game::OnlineSession::Current()) battleStart_ = first;
}

// The last battle is a keepsake of the data folder: a folder that cannot take it (a full disk)
// is told once, and neither fails the run nor costs a recording asked for with --record.
void ReplaySession::WriteLast(const std::string& exit) const {
  if (!keepLast_ || !battleStart_) return;
  const fs::path dir = fs::path(DataFolder()) / game::SavedReplays::kFolder;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string path =
      (dir / (std::string(game::SavedReplays::kLastName) + game::SavedReplays::kExtension)).string();
  std::string error;
  if (WriteRecording(path, recorder_.Text(exit, ShownFrom(), battleScene_, true), &error))
    ReportWrittenAgain("the last battle's replay");
  else ReportFailedWrite("the last battle's replay", "cannot keep it in " + path + ": " + error);
}

void ReplaySession::BeforePump() { pushedBeforePump_ = PointerEvents::pushedCount(); }

float ReplaySession::Frame(float liveSeconds) {
  inFrame_ = true;
  if (player_) {
    if (headless_) TakeLiveEvents();  // a window playback took them this tick already
    return player_->ApplyNext(pushedBeforePump_);
  }
  recorder_.CaptureFrame(liveSeconds, pushedBeforePump_);
  return liveSeconds;
}

void ReplaySession::EndFrame() {
  inFrame_ = false;
  if (player_) {
    const bool wasDiverged = player_->divergedAt().has_value();
    player_->EndFrame(Physics2D::PoseHash());
    if (!wasDiverged && player_->divergedAt())
      Debug::LogError("replay " + replayPath_ + " diverged: the world first differs from the recording at frame " +
                      std::to_string(*player_->divergedAt()) + " (checked every " +
                      std::to_string(kReplayCheckpointFrames) + " frames; " +
                      std::to_string(player_->checkpointsMatched()) + " checkpoint(s) matched before it)");
    return;
  }
  if (recorder_.active()) {
    recorder_.EndFrame(
        recorder_.frames() % kReplayCheckpointFrames == kReplayCheckpointFrames - 1 ? Physics2D::PoseHash() : 0);
    WatchFight();
  }
}

// Read from the level flow's flags once a frame: no strings, no search.
void ReplaySession::WatchFight() {
  if (!battleStart_ || !game::GUIManager::Instance) return;
  const game::BadLogic& b = game::session().battle;
  const game::GUIScreenSpace* hud = game::GUIScreenSpace::Instance;
  const bool fighting = !b.pause && !b.win && !b.lose;
  if (!fightStart_ && (fighting || (hud && hud->countingDown)))
    fightStart_ = recorder_.frames() - 1;  // the frame just ended
  if (!fightStart_) return;
  if (fighting) {
    resultAt_.reset();
    if (cutMarked_) recorder_.ClearCut(), cutMarked_ = false;
    return;
  }
  if (!b.win && !b.lose) return;  // paused
  const double now = Time::realtimeAsDouble();
  if (!resultAt_) resultAt_ = now;
  if (!cutMarked_ && now - *resultAt_ >= kAfterResultSeconds) {
    recorder_.MarkCut();
    cutMarked_ = true;
  }
}

std::optional<std::string> ReplaySession::Ended() const {
  if (player_ && stopped_) return std::string("replay-stopped");
  if (player_ && player_->done()) return player_->exit();
  return std::nullopt;
}

void ReplaySession::TakeLiveEvents() {
  // Set aside and out of the queue at once: a press made while paused must not reach the
  // game when it resumes.
  live_.clear();
  const auto& queued = PointerEvents::queued();
  const uint64_t fresh = std::min<uint64_t>(queued.size(), PointerEvents::pushedCount() - pushedBeforePump_);
  live_.insert(live_.end(), queued.end() - static_cast<std::ptrdiff_t>(fresh), queued.end());
  PointerEvents::DropNewest(fresh);
}

void ReplaySession::ReadLiveControls() {
  // The live keys, read before the recorded ones replace them.
  if (Input::GetKeyDown(KeyCode::Space))
    SetSpeed(speed_ == ReplaySpeed::Paused ? ReplaySpeed::Normal : ReplaySpeed::Paused);
  if (Input::GetKeyDown(KeyCode::Right)) SetSpeed(ReplaySpeed::Double);
  if (Input::GetKeyDown(KeyCode::Left)) SetSpeed(ReplaySpeed::Slow);
  if (Input::GetKeyDown(KeyCode::Return)) SetSpeed(ReplaySpeed::Normal);
  if (Input::BackPressed()) stopped_ = true;
}

int ReplaySession::FramesThisTick() {
  if (!player_ || headless_) return 1;
  TakeLiveEvents();
  ReadLiveControls();
  if (liveHandler_) liveHandler_(live_);
  ++ticks_;
  // The run up to the battle goes by unseen, a few seconds of it a tick.
  if (!stopped_ && player_->nextFrame() < player_->sectionStart())
    return std::min(player_->sectionStart() - player_->nextFrame(), kCatchUpFrames);
  switch (speed_) {
    case ReplaySpeed::Paused: return stopped_ ? 1 : 0;
    case ReplaySpeed::Slow: return ticks_ % 2 == 0 ? 1 : 0;
    case ReplaySpeed::Normal: return 1;
    case ReplaySpeed::Double: return 2;
  }
  return 1;
}

bool ReplaySession::Finish(const std::string& exit, std::string* why) {
  if (player_ || !recorder_.active()) return true;
  WriteLast(exit);
  if (recordPath_.empty()) return true;
  std::error_code ec;
  fs::create_directories(fs::path(recordPath_).parent_path(), ec);
  std::string error;
  if (WriteRecording(recordPath_, recorder_.Text(exit), &error)) return true;
  if (why) *why = "cannot write the replay " + recordPath_ + ": " + error;
  return false;
}

bool ReplaySession::SaveAs(const std::string& name, std::string* why) const {
  if (!SafeName(name)) {
    if (why) *why = "a replay name is 1 to 40 letters, digits, spaces, '-' or '_', not \"" + name + "\"";
    return false;
  }
  if (!recorder_.active()) {
    if (why) *why = "this run is not being recorded";
    return false;
  }
  const fs::path dir = fs::path(DataFolder()) / game::SavedReplays::kFolder;
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string error;
  const std::string path = (dir / (name + game::SavedReplays::kExtension)).string();
  if (WriteRecording(path, recorder_.Text("saved", ShownFrom(), battleScene_, true), &error)) return true;
  if (why) *why = "cannot write the replay " + path + ": " + error;
  return false;
}

}  // namespace app
