// ReplaySession: the main loop's side of --record and --replay. Recording keeps the run's
// inputs and writes the file at exit; playback takes the launch options, the preferences and
// every frame's inputs from the file, touches nothing in the data folder, and checks the world
// against the recording's checkpoints.
//
// A run that owns its data folder and records (every window run does) keeps the last battle in
// <data>/replays/last.rbr, rewritten when the battle is left and at exit: the run's inputs up
// to then, marked with the frame the battle began at, so it plays back bit for bit and the
// viewer sees only the battle. A run that never leaves the menu keeps the file it found.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "engine/automation/replay.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/replay_host.h"

namespace engine {
class AutomationScript;
}  // namespace engine

namespace app {

// How fast a playback runs in a window (keys: Space pauses, Right doubles, Left slows, Return
// is normal speed, Escape stops); the game's playback controls set it too. Slow runs every
// other tick (half speed), double two frames a tick: the frames themselves never change.
using game::ReplaySpeed;
const char* ReplaySpeedName(ReplaySpeed speed);

class ReplaySession final : public game::ReplayHost {
 public:
  // Before start-up. Playback: loads the file and puts its options into `options`; false with
  // *why (one line) when it cannot be played. Recording: fixes a seed when none was given.
  bool Prepare(LaunchOptions& options, std::string* why);
  bool playing() const override { return player_.has_value(); }
  bool recording() const override { return recorder_.active(); }
  // After the preferences are open (playback: replaces them, in memory only).
  void Start(const LaunchOptions& options, engine::AutomationScript* script);
  // The run owns the data folder: keep its last battle there.
  void KeepLastBattle() { keepLast_ = true; }
  // Once the world exists, before the first scene loads: follows the battles.
  void WatchScenes();
  // Around the platform's event pump.
  void BeforePump();
  // After the pump and the script: this frame's real seconds (playback: the recorded ones).
  float Frame(float liveSeconds);
  void EndFrame();
  // Playback ran out of frames: the recorded exit.
  std::optional<std::string> Ended() const;
  // A playback still running the frames before its battle.
  bool catchingUp() const { return player_ && player_->nextFrame() < player_->sectionStart(); }
  // Frames to run this tick in a window playback (0 while paused; slow runs every other tick).
  int FramesThisTick();
  // At exit: writes the recording; false with *why.
  bool Finish(const std::string& exit, std::string* why);

  // The run's session, while one runs (the game's save and speed controls use it).
  static ReplaySession* Current();
  // Saves the battle being fought (the recording so far, shown from the battle's first frame)
  // as <data>/replays/<name>.rbr; false with *why.
  bool SaveAs(const std::string& name, std::string* why) const override;
  ReplaySpeed speed() const override { return speed_; }
  void SetSpeed(ReplaySpeed s) override;
  const engine::ReplayPlayer* player() const { return player_ ? &*player_ : nullptr; }
  // Real seconds of the recording played so far and in all.
  double playedSeconds() const override;
  double totalSeconds() const override;

  // The game's on-screen playback controls: told every tick of a window playback (paused
  // ones too) of the viewer's own pointer events, which never reach the game (it gets the
  // recorded ones). Objects under the root named rootName are the controls a viewer's script
  // may click.
  void SetLiveControls(std::string rootName,
                       std::function<void(const std::vector<engine::PointerEvent>&)> handler) override;
  void ClearLiveControls() override { liveHandler_ = nullptr; }

  // ---- playing a saved replay from inside a run (the menu's replays panel, through
  // game::SavedReplays::RequestPlay; the main loop takes the request) ----
  static constexpr const char* kPlayRequested = "play-replay";
  // The live presses of this frame that the playback set aside (for on-screen controls).
  const std::vector<engine::PointerEvent>& livePointerEvents() const { return live_; }

  ReplaySession();
  ~ReplaySession();

 private:
  void ReadLiveControls();
  void TakeLiveEvents();
  void SceneLoaded(const engine::Scene& scene);
  void WriteLast(const std::string& exit) const;
  std::optional<engine::ReplayPlayer> player_;
  engine::ReplayRecorder recorder_;
  std::string recordPath_, replayPath_;
  uint64_t pushedBeforePump_ = 0;
  ReplaySpeed speed_ = ReplaySpeed::Normal;
  uint64_t ticks_ = 0;
  bool headless_ = true;
  bool stopped_ = false;  // the viewer pressed Escape
  bool keepLast_ = false, inFrame_ = false, record_ = false;
  static constexpr int kCatchUpFrames = 480;
  std::optional<int> battleStart_;  // the frame the battle being recorded began at
  std::string battleScene_;
  // The part of it a playback shows: from the fight's countdown to 2 s after its result (a
  // revive takes the result back).
  static constexpr double kAfterResultSeconds = 2;
  std::optional<int> fightStart_;
  std::optional<double> resultAt_;
  bool cutMarked_ = false;
  void WatchFight();
  int ShownFrom() const { return fightStart_.value_or(battleStart_.value_or(0)); }
  std::vector<engine::PointerEvent> live_;
  std::string controlsRoot_;
  std::function<void(const std::vector<engine::PointerEvent>&)> liveHandler_;
  struct SpeedChange {
    int frame;
    ReplaySpeed speed;
  };
  std::vector<SpeedChange> speedChanges_;  // the first kMaxSpeedChanges, for the report
  static constexpr size_t kMaxSpeedChanges = 64;
};

}  // namespace app
