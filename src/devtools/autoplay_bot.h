// AutoplayBot: plays the player's side the way a person with a joystick would, for tests,
// soak runs and balancing (--autoplay). It only reads where the fighters are and writes the
// virtual axes "Horizontal" and "Vertical" through its own input source "bot"; it never
// changes game state.
//
// Steering: toward the nearest living enemy; once within `range`, away for a moment (hit and
// run); now and then a short swerve to one side. Swerves come from the bot's own generator,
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
  float range = 3.5f;               // metres between main bodies that counts as "in range"
  float retreatSeconds = 0.6f;      // real seconds spent backing off once in range
  float swerveGapMin = 1.5f;        // real seconds between swerves, drawn in [min, max]
  float swerveGapMax = 4.0f;
  float swerveSeconds = 0.4f;       // how long a swerve lasts
  float swerveDegrees = 70.f;       // how far off the straight line a swerve steers
};

// The steering decision alone, driven by positions and real time (tests drive it directly).
class AutoplayBrain {
 public:
  explicit AutoplayBrain(uint64_t seed, AutoplayBotSettings settings = {});

  // Stick deflection (each axis in -1..1) for this moment; (0, 0) without a target.
  engine::Vector2 Steer(double realSeconds, engine::Vector2 self, std::optional<engine::Vector2> target);

  bool retreating() const { return retreatUntil_ > now_; }
  bool swerving() const { return swerveUntil_ > now_; }
  const AutoplayBotSettings& settings() const { return settings_; }

 private:
  float Draw(float min, float max);

  AutoplayBotSettings settings_;
  std::mt19937_64 rng_;
  double now_ = 0;
  double retreatUntil_ = -1;
  double swerveUntil_ = -1;
  double nextSwerve_ = -1;
  float swerveSign_ = 1;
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

 private:
  std::optional<AutoplayBrain> brain_;
};

// The player's living fighter's main-body position, if there is one.
std::optional<engine::Vector2> PlayerFighterPosition();
// The main-body position of the living enemy nearest to `from`, if any.
std::optional<engine::Vector2> NearestLivingEnemy(engine::Vector2 from);

}  // namespace game
