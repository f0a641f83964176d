// AutoplayBot: plays the player's side the way a person with a joystick would, for tests,
// soak runs and balancing (--autoplay). It only reads where the fighters are and writes the
// virtual axes "Horizontal" and "Vertical" through its own input source "bot"; it never
// changes game state.
//
// Steering: toward the nearest living enemy; once within `range`, away for a moment (hit and
// run); now and then a short swerve to one side; and when it has stopped getting closer for a
// while (feet locked against feet, a fighter lying in a corner), it backs off and comes at the
// target from above or below instead. Swerves come from the bot's own generator,
// seeded from the run's seed, so a run replays exactly and the game's own draws are untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class HealthScript;

struct AutoplayBotSettings {
  float range = 3.5f;           // metres between main bodies that counts as "in range"
  float retreatSeconds = 0.6f;  // game seconds spent backing off once in range
  float swerveGapMin = 1.5f;    // game seconds between swerves, drawn in [min, max]
  float swerveGapMax = 4.0f;
  float swerveSeconds = 0.4f;   // how long a swerve lasts
  float swerveDegrees = 70.f;   // how far off the straight line a swerve steers
  float stallSeconds = 2.5f;    // no step closer for this long counts as stuck
  float progressMetres = 0.5f;  // what counts as a step closer
  float flankSeconds = 1.2f;    // how long it aims beside the target after backing off
  float flankOffset = 6.f;      // metres above (or below) the target it aims at
  int flankEscalations = 3;     // each stall in a row flanks longer and wider, this many times
};

// The steering decision alone, driven by positions and real time (tests drive it directly).
class AutoplayBrain {
 public:
  explicit AutoplayBrain(uint64_t seed, AutoplayBotSettings settings = {});

  // Stick deflection (each axis in -1..1) for this moment; (0, 0) without a target.
  engine::Vector2 Steer(double seconds, engine::Vector2 self, std::optional<engine::Vector2> target);

  bool retreating() const { return retreatUntil_ > now_; }
  bool swerving() const { return swerveUntil_ > now_; }
  bool flanking() const { return flankUntil_ > now_; }
  const AutoplayBotSettings& settings() const { return settings_; }

 private:
  float Draw(float min, float max);
  void TrackProgress(engine::Vector2 self, engine::Vector2 target);

  AutoplayBotSettings settings_;
  std::mt19937_64 rng_;
  double now_ = 0;
  double retreatUntil_ = -1;
  double swerveUntil_ = -1;
  double nextSwerve_ = -1;
  float swerveSign_ = 1;
  double flankUntil_ = -1;
  engine::Vector2 flankAim_;  // offset from the target while flanking
  engine::Vector2 lastTarget_;
  float bestDistance_ = -1;  // closest to the current target so far; -1: no target yet
  int stallsInARow_ = 0;
  double bestAt_ = 0;
};

// The component that runs the brain every frame on the live fighters.
class AutoplayBot : public engine::Component {
 public:
  static inline engine::Handle<AutoplayBot> Instance;

  // Creates the bot on an object that survives scene loads; seeded from engine::Random's seed.
  static AutoplayBot* Install();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool steersPlayerTwo = false;  // steer player two's fighter at the "Player" one instead

 private:
  std::optional<AutoplayBrain> brain_;
};

// The player's living fighter's main-body position, if there is one.
std::optional<engine::Vector2> PlayerFighterPosition();
// The main-body position of the living enemy nearest to `from`, if any.
std::optional<engine::Vector2> NearestLivingEnemy(engine::Vector2 from);

}  // namespace game
