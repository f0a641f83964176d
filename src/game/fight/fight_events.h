// What the fight tells the floors above it. Each event is raised at the moment the fight used to
// call the camera, the effects, the sound or the match itself, so the order of effects is the
// old one; what an event means (a sound, a slow-down, a win) is the listener's business.
// Raise with EventChannel<Event>::Raise; listen with EventChannel<Event>::Subscribe.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "game/fight/event_channel.h"

namespace game {

class HealthScript;
class SwapColorOnHit;

// ---- one hit ----

// A blow met a guard: two attack limbs, or a weapon and an attack limb. No damage.
struct BlowParried {
  engine::Vector2 point;
};

// A slowed blow is about to hurt a fighter (raised before the damage goes in).
struct DamageDue {
  const SwapColorOnHit* limb;  // the struck limb
  const HealthScript* fighter;
  int points;
};

// The slowed blow's damage is in (after the fighter's death, if it killed).
struct DamageDealt {
  const SwapColorOnHit* limb;
  const HealthScript* fighter;
  int points;
  bool kill;
};

// A blow landed on a limb and shows: the contact point, the words it gets ("head PUNCH").
struct FighterHit {
  engine::Vector2 point;
  const SwapColorOnHit* limb;
  std::string_view words;
  bool kill;
};

// A hit's words are due on screen: at the end of the frame the blow landed in.
struct HitWordsDue {
  engine::Vector2 point;
  std::string_view words;
};

// ---- one death ----

// A fighter's health ran out, before anything else of its death happens.
struct FighterDied {
  const HealthScript* fighter;
  bool isPlayer;
};

// A campaign enemy's death, once its fighter is switched off: where it fell.
struct EnemyKilled {
  const HealthScript* fighter;
  engine::Vector3 position;
};

// The collapse's two bursts, at the fighter's centre: a ring at the first end of frame after the
// death, then the burst at the next.
struct DeathRingDue {
  engine::Vector3 position;
};
struct DeathBurstDue {
  engine::Vector3 position;
};

// An endless-arena enemy died 1 s (real time) ago.
struct EndlessEnemyGone {
  const HealthScript* fighter;
};

// The fighter is out of the fight: its centre point (instance id) is no one's target any more.
struct FighterOut {
  const HealthScript* fighter;
  uint64_t centreId;
};

// The player's fighter fell while the battle was not won yet.
struct PlayerDefeated {
  const HealthScript* fighter;
};

// 1 s (real time) after PlayerDefeated: the battle is lost.
struct PlayerLost {
  const HealthScript* fighter;
};

// ---- a revive ----

// The fallen player's fighter is being pinned for its revive.
struct FighterReviving {
  const HealthScript* fighter;
};

// The revive is over: the fighter plays again.
struct FighterRevived {
  const HealthScript* fighter;
};

}  // namespace game
