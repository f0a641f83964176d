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
//
// A second profile, the newcomer (--autoplay-profile newcomer), plays like a first-time player on
// the keys: it sees the fight a reaction time late, decides only now and then, steers in the
// eight key directions only, straight at the enemy, and mashes a random key when it gets
// nowhere. It never backs off, swerves or flanks. tools/balance.py tunes the levels with it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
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
  // Hazards: the body (main body and the limbs hanging toward the floor it falls to) keeps this
  // far from a bed of spikes, from a saw's track and from where a blade is now.
  float hazardMargin = 1.f;
  float trackMargin = 1.f;
  float bladeMargin = 2.f;
  float bodyLength = 3.f;  // metres from the main body down the limbs that count
};

// Something that cuts: the segment it covers (a saw's track, a bed of spikes' width), where it
// is now (a blade's centre) and how far its teeth reach beyond that.
struct BotHazard {
  engine::Vector2 from, to;
  engine::Vector2 at;
  float reach = 0;
  bool moves = false;  // a blade with a track
};

// What a bot decides from: where the fighters are and the time (game seconds).
class BotBrain {
 public:
  virtual ~BotBrain() = default;
  // Stick deflection (each axis in -1..1) for this moment; (0, 0) without a target.
  virtual engine::Vector2 Steer(double seconds, engine::Vector2 self, std::optional<engine::Vector2> target) = 0;
  // The arena's hazards as they are now; a newcomer does not look out for them.
  virtual void SeeHazards(const std::vector<BotHazard>& /*hazards*/) {}
};

// The skilled player (tests drive it directly).
class AutoplayBrain : public BotBrain {
 public:
  explicit AutoplayBrain(uint64_t seed, AutoplayBotSettings settings = {});

  engine::Vector2 Steer(double seconds, engine::Vector2 self, std::optional<engine::Vector2> target) override;
  void SeeHazards(const std::vector<BotHazard>& hazards) override { hazards_ = hazards; }

  bool retreating() const { return retreatUntil_ > now_; }
  bool swerving() const { return swerveUntil_ > now_; }
  bool flanking() const { return flankUntil_ > now_; }
  const AutoplayBotSettings& settings() const { return settings_; }

 private:
  float Draw(float min, float max);
  void TrackProgress(engine::Vector2 self, engine::Vector2 target);
  engine::Vector2 ClearOfHazards(engine::Vector2 self, engine::Vector2 dir) const;

  AutoplayBotSettings settings_;
  std::vector<BotHazard> hazards_;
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

struct NewcomerSettings {
  float reactionSeconds = 0.4f;  // it acts on where the fighters were this long ago
  float decideGapMin = 0.25f;    // game seconds between looks at the fight, drawn in [min, max]
  float decideGapMax = 0.6f;
  float keyThreshold = 0.38f;  // an axis under this share of the way (about 22 degrees) gets no key
  float stuckSeconds = 3.f;    // no step closer for this long: mash a random key
  float progressMetres = 1.f;
  float mashSeconds = 0.8f;
};

// The first-time player.
class NewcomerBrain : public BotBrain {
 public:
  explicit NewcomerBrain(uint64_t seed, NewcomerSettings settings = {});

  engine::Vector2 Steer(double seconds, engine::Vector2 self, std::optional<engine::Vector2> target) override;

  bool mashing() const { return mashUntil_ > now_; }
  const NewcomerSettings& settings() const { return settings_; }

 private:
  struct Seen {
    double at;
    engine::Vector2 self;
    std::optional<engine::Vector2> target;
  };
  engine::Vector2 Keys(engine::Vector2 toTarget) const;

  NewcomerSettings settings_;
  std::mt19937_64 rng_;
  double now_ = 0;
  std::deque<Seen> seen_;  // the last reaction time's worth of frames (bounded by it)
  double nextDecision_ = -1;
  engine::Vector2 stick_;
  double mashUntil_ = -1;
  float bestDistance_ = -1;
  double bestAt_ = 0;
};

// "skilled" (the default) or "newcomer"; any other name is not a profile.
std::unique_ptr<BotBrain> MakeBotBrain(const std::string& profile, uint64_t seed);
bool IsBotProfile(const std::string& profile);

// The component that runs the brain every frame on the live fighters.
class AutoplayBot : public engine::Component {
 public:
  static inline engine::Handle<AutoplayBot> Instance;

  // Creates the bot on an object that survives scene loads; seeded from engine::Random's seed.
  static AutoplayBot* Install(const std::string& profile = "skilled");

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool steersPlayerTwo = false;  // steer player two's fighter at the "Player" one instead

  std::string profile = "skilled";

 private:
  void FindHazards();
  void FollowBlades();

  std::unique_ptr<BotBrain> brain_;
  // The scene's hazards, found once after each load; blades are followed every frame.
  std::vector<BotHazard> hazards_;
  std::vector<std::pair<engine::Handle<engine::Component>, size_t>> blades_;
  bool hazardsStale_ = true;
};

// The player's living fighter's main-body position, if there is one.
std::optional<engine::Vector2> PlayerFighterPosition();
// The main-body position of the living enemy nearest to `from`, if any.
std::optional<engine::Vector2> NearestLivingEnemy(engine::Vector2 from);

}  // namespace game
