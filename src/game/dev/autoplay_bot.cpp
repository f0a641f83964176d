#include "game/dev/autoplay_bot.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/time.h"
#include "game/dev/dev_registration.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/player_movement.h"
#include "game/flow/game_launch.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kSource = "bot";

// Where a fighter is: its main body, or its root when it has none.
Vector2 FighterPosition(const HealthScript& fighter) {
  if (fighter.movement && fighter.movement->rigi2d) return fighter.movement->rigi2d->transform()->position();
  return fighter.transform()->position();
}

HealthScript* PlayerFighter() {
  PlayerMovement* player = PlayerMovement::Instance;
  if (!player) return nullptr;
  return player->healthPlayer ? player->healthPlayer.get() : player->GetComponent<HealthScript>();
}

}  // namespace

// --autoplay installs the bot before the first scene loads.
void InstallAutoplayBot(const GameLaunch& launch) {
  if (launch.autoplay) AutoplayBot::Install()->steersPlayerTwo = launch.playerTwo;
}

// ---- the brain ----

AutoplayBrain::AutoplayBrain(uint64_t seed, AutoplayBotSettings settings)
    : settings_(settings), rng_(seed ^ 0x9e3779b97f4a7c15ull) {}

float AutoplayBrain::Draw(float min, float max) {
  std::uniform_real_distribution<float> d(min, max);
  return d(rng_);
}

Vector2 AutoplayBrain::Steer(double seconds, Vector2 self, std::optional<Vector2> target) {
  now_ = seconds;
  if (nextSwerve_ < 0) nextSwerve_ = now_ + Draw(settings_.swerveGapMin, settings_.swerveGapMax);
  if (!target) {
    bestDistance_ = -1;
    return {};
  }
  TrackProgress(self, *target);

  const Vector2 toTarget = *target - self;
  if (!retreating() && !flanking() && toTarget.magnitude() < settings_.range)
    retreatUntil_ = now_ + settings_.retreatSeconds;
  if (now_ >= nextSwerve_) {
    swerveUntil_ = now_ + settings_.swerveSeconds;
    swerveSign_ = Draw(0, 1) < 0.5f ? -1.f : 1.f;
    nextSwerve_ = swerveUntil_ + Draw(settings_.swerveGapMin, settings_.swerveGapMax);
  }

  Vector2 dir;
  if (retreating()) dir = -toTarget;
  else if (flanking()) dir = *target + flankAim_ - self;
  else dir = toTarget;
  dir = dir.normalized();
  if (swerving()) dir = Rotate(dir, swerveSign_ * settings_.swerveDegrees);
  return dir;
}

// Stuck when no step closer for a while: back off, then aim beside the target, toward the
// middle of the arena (above a target on the floor, below one on the ceiling). Stuck again
// straight after: a longer, wider detour (over the middle line, where gravity turns).
void AutoplayBrain::TrackProgress(Vector2 self, Vector2 target) {
  const float distance = Vector2::Distance(self, target);
  const bool newTarget = bestDistance_ < 0 || Vector2::Distance(target, lastTarget_) > settings_.range;
  lastTarget_ = target;
  if (newTarget || distance < bestDistance_ - settings_.progressMetres) {
    bestDistance_ = distance;
    bestAt_ = now_;
    if (!flanking()) stallsInARow_ = 0;
    return;
  }
  if (retreating() || flanking() || now_ - bestAt_ < settings_.stallSeconds) return;
  const float wider = 1.f + static_cast<float>(std::min(stallsInARow_, settings_.flankEscalations));
  ++stallsInARow_;
  retreatUntil_ = now_ + settings_.retreatSeconds;
  flankUntil_ = retreatUntil_ + settings_.flankSeconds * wider;
  const float offset = settings_.flankOffset * wider;
  flankAim_ = {0, target.y < 0 ? offset : -offset};
  bestDistance_ = distance;
  bestAt_ = flankUntil_;
}

// ---- the component ----

std::optional<Vector2> PlayerFighterPosition() {
  HealthScript* player = PlayerFighter();
  if (!player || player->deathed) return std::nullopt;
  return FighterPosition(*player);
}

std::optional<Vector2> NearestLivingEnemy(Vector2 from) {
  const HealthScript* player = PlayerFighter();
  std::optional<Vector2> best;
  float bestDistance = std::numeric_limits<float>::max();
  static std::vector<HealthScript*> fighters;  // reused: the bot looks every frame
  FindObjectsOfType(fighters);
  for (HealthScript* fighter : fighters) {
    if (fighter == player || fighter->isPlayer || fighter->deathed) continue;
    const Vector2 p = FighterPosition(*fighter);
    const float d = Vector2::Distance(p, from);
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

AutoplayBot* AutoplayBot::Install() {
  World& world = World::Current();
  GameObject* go = world.CreateGameObject("AutoplayBot");
  world.DontDestroyOnLoad(go);
  return go->AddComponent<AutoplayBot>();
}

void AutoplayBot::Awake() {
  Instance = this;
  brain_.emplace(Random::seed());
}

void AutoplayBot::Update() {
  Vector2 stick;
  if (steersPlayerTwo) {
    // Player two's fighter goes for the one tagged "Player" (an online joiner's bot).
    PlayerNumberTwoMovement* two = PlayerNumberTwoMovement::Instance;
    HealthScript* self =
        two ? (two->healthPlayer ? two->healthPlayer.get() : two->GetComponent<HealthScript>()) : nullptr;
    if (self && !self->deathed)
      stick = brain_->Steer(Time::timeAsDouble(), FighterPosition(*self), PlayerFighterPosition());
  } else if (std::optional<Vector2> self = PlayerFighterPosition())
    // Game time: its plans stretch with slow motion, or a brawl held at 5 % would see every
    // swerve over before the fighters have moved.
    stick = brain_->Steer(Time::timeAsDouble(), *self, NearestLivingEnemy(*self));
  Input::SetAxisSource("Horizontal", kSource, stick.x);
  Input::SetAxisSource("Vertical", kSource, stick.y);
}

void AutoplayBot::OnDestroy() { Input::ClearAxisSource(kSource); }

}  // namespace game
