#include "game/dev/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/dev/dev_registration.h"
#include "game/fight/blade_motion.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/player_movement.h"
#include "game/fight/steering_source.h"
#include "game/fight/type_attack.h"
#include "game/flow/cpu_opponent.h"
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

// VS CPU EASY: the newcomer brain at player two's fighter, going for the "Player" one. It
// steers the fighter's movement itself, so it never shares an axis with --autoplay's bot.
class NewcomerCpu : public SteeringSource {
 public:
  engine::Handle<MovementScript> movement;

  void Awake() override { brain_ = MakeBotBrain("newcomer", Random::seed() ^ 0xe45ee45eull); }

 protected:
  void Steer() override {
    MovementScript* m = movement.get();
    if (!m || !brain_) return;
    const HealthScript* self = GetComponent<HealthScript>();
    Vector2 stick;
    if (self && !self->deathed)
      stick = brain_->Steer(Time::timeAsDouble(), FighterPosition(*self), PlayerFighterPosition());
    m->setHV(stick.x, stick.y);
  }

 private:
  std::unique_ptr<BotBrain> brain_;
};

namespace {

SteeringSource* SteerWithNewcomer(GameObject& fighter) {
  auto* cpu = fighter.AddComponent<NewcomerCpu>();
  cpu->movement = fighter.GetComponent<MovementScript>();
  return cpu;
}

}  // namespace

// --autoplay installs the bot before the first scene loads; VS CPU EASY gets its newcomer
// whatever the launch, as the menu may pick it.
void InstallAutoplayBot(const GameLaunch& launch) {
  CpuOpponent::easySteering = &SteerWithNewcomer;
  if (launch.autoplay) AutoplayBot::Install(launch.autoplayProfile)->steersPlayerTwo = launch.playerTwo;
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
  return ClearOfHazards(self, dir);
}

namespace {

Vector2 ClosestOnSegment(Vector2 a, Vector2 b, Vector2 p) {
  const Vector2 ab = b - a;
  const float length2 = Vector2::Dot(ab, ab);
  const float t = length2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / length2, 0.f, 1.f) : 0.f;
  return a + ab * t;
}

}  // namespace

// A good player keeps the whole body (the limbs hang toward the floor it falls to) clear of
// what cuts: near a hazard it drops the part of its heading that points at it and moves the
// main body away from it, the harder the closer. Hit and run backs off sideways rather than
// into a saw.
Vector2 AutoplayBrain::ClearOfHazards(Vector2 self, Vector2 dir) const {
  if (hazards_.empty()) return dir;
  const Vector2 down{0, self.y > 0 ? 1.f : -1.f};
  const Vector2 body[] = {self, self + down * (settings_.bodyLength * 0.5f), self + down * settings_.bodyLength};
  Vector2 push;
  for (const BotHazard& hazard : hazards_) {
    float urgency = 0;
    Vector2 from;  // the part of the hazard the worst-placed limb is closest to
    auto consider = [&](Vector2 near, Vector2 point, float clear) {
      if (!(clear > 0)) return;
      const float gap = Vector2::Distance(point, near) - hazard.reach;
      const float u = (clear - std::max(gap, 0.f)) / clear;
      if (u <= urgency) return;
      urgency = u;
      from = near;
    };
    for (const Vector2& point : body) {
      // A blade's whole track is as good as the blade: it sets off without warning.
      consider(ClosestOnSegment(hazard.from, hazard.to, point), point,
               hazard.moves ? settings_.trackMargin : settings_.hazardMargin);
      if (hazard.moves) consider(hazard.at, point, settings_.bladeMargin);
    }
    if (urgency <= 0) continue;
    const Vector2 off = self - from;
    const Vector2 away = off.magnitude() > 1e-3f ? off.normalized() : -down;
    const float into = -Vector2::Dot(dir, away);
    if (into > 0) dir += away * into;
    push += away * (2 * urgency);
  }
  const Vector2 steer = dir + push;
  return steer.magnitude() > 1e-3f ? steer.normalized() : dir;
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

// ---- the newcomer ----

NewcomerBrain::NewcomerBrain(uint64_t seed, NewcomerSettings settings)
    : settings_(settings), rng_(seed ^ 0x51ed270b27a3c1f5ull) {}

// The keys a player presses for this direction: an axis counts once it is a fair share of it.
Vector2 NewcomerBrain::Keys(Vector2 toTarget) const {
  const Vector2 n = toTarget.normalized();
  auto key = [&](float a) { return a > settings_.keyThreshold ? 1.f : a < -settings_.keyThreshold ? -1.f : 0.f; };
  return {key(n.x), key(n.y)};
}

Vector2 NewcomerBrain::Steer(double seconds, Vector2 self, std::optional<Vector2> target) {
  now_ = seconds;
  seen_.push_back({now_, self, target});
  // What it acts on: the oldest look still within the reaction time.
  while (seen_.size() > 1 && seen_[1].at <= now_ - settings_.reactionSeconds) seen_.pop_front();
  const Seen& late = seen_.front();
  if (nextDecision_ >= 0 && now_ < nextDecision_) return stick_;
  std::uniform_real_distribution<float> gap(settings_.decideGapMin, settings_.decideGapMax);
  nextDecision_ = now_ + gap(rng_);
  if (!late.target) {
    bestDistance_ = -1;
    return stick_ = {};
  }
  const float distance = Vector2::Distance(late.self, *late.target);
  if (bestDistance_ < 0 || distance < bestDistance_ - settings_.progressMetres) {
    bestDistance_ = distance;
    bestAt_ = now_;
  }
  if (!mashing() && now_ - bestAt_ >= settings_.stuckSeconds) {
    std::uniform_int_distribution<int> dir(0, 7);
    const Vector2 k = Keys(Rotate(Vector2{1, 0}, 45.f * static_cast<float>(dir(rng_))));
    mashUntil_ = now_ + settings_.mashSeconds;
    nextDecision_ = mashUntil_;
    bestDistance_ = -1;
    return stick_ = k;
  }
  return stick_ = Keys(*late.target - late.self);
}

std::unique_ptr<BotBrain> MakeBotBrain(const std::string& profile, uint64_t seed) {
  if (profile == "newcomer") return std::make_unique<NewcomerBrain>(seed);
  return std::make_unique<AutoplayBrain>(seed);
}

bool IsBotProfile(const std::string& profile) { return profile == "skilled" || profile == "newcomer"; }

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

// Saws and spikes carry a TypeAttack of SPIKES; a saw also has its BladeMotion track.
void AutoplayBot::FindHazards() {
  hazardsStale_ = false;
  hazards_.clear();
  blades_.clear();
  for (TypeAttack* cutter : FindObjectsOfType<TypeAttack>()) {
    if (cutter->typeAttack != SPIKES) continue;
    const Transform* t = cutter->transform();
    const Vector2 at = t->position();
    const Vector3 scale = t->lossyScale();
    BotHazard hazard;
    hazard.from = hazard.to = hazard.at = at;
    if (const auto* motion = cutter->GetComponent<BladeMotion>()) {
      // Found before GO, while every blade still rests at the start of its track.
      hazard.to = at + motion->travel;
      hazard.moves = motion->travel.x != 0 || motion->travel.y != 0;
    }
    if (const auto* circle = cutter->GetComponent<CircleCollider2D>()) {
      hazard.reach = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    } else if (const auto* box = cutter->GetComponent<BoxCollider2D>()) {
      const Vector2 size{box->size().x * std::fabs(scale.x), box->size().y * std::fabs(scale.y)};
      const Vector2 centre = at + Rotate({box->offset().x * scale.x, box->offset().y * scale.y}, t->angle());
      const Vector2 half = Rotate({size.x * 0.5f, 0}, t->angle());
      hazard.from = centre - half;
      hazard.to = centre + half;
      hazard.at = centre;
      hazard.reach = size.y * 0.5f;
    }
    if (hazard.moves) blades_.emplace_back(Handle<Component>(cutter), hazards_.size());
    hazards_.push_back(hazard);
  }
}

void AutoplayBot::FollowBlades() {
  for (auto& [blade, index] : blades_)
    if (Component* c = blade.get()) hazards_[index].at = c->transform()->position();
}

AutoplayBot* AutoplayBot::Install(const std::string& profile) {
  World& world = World::Current();
  GameObject* go = world.CreateGameObject("AutoplayBot");
  world.DontDestroyOnLoad(go);
  auto* bot = go->AddComponent<AutoplayBot>();
  bot->profile = profile;
  bot->brain_ = MakeBotBrain(profile, Random::seed());
  return bot;
}

void AutoplayBot::Awake() {
  Instance = this;
  brain_ = MakeBotBrain(profile, Random::seed());
  SceneManager::AddSceneLoadedListener([this](const Scene&) { hazardsStale_ = true; }, this);
}

void AutoplayBot::Update() {
  if (hazardsStale_) FindHazards();
  FollowBlades();
  brain_->SeeHazards(hazards_);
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
