// HitFeedback: what a limb's contacts show and push. The hit flash, the knocks (with their
// 0.1 s cooldown), the lower segment's push and the death fling, the fight events that effects,
// words and sound listen to, and the automatic swings and holding pushes with their rests.
// Reads the limb's facts (colours, power, force point ...) from the limb it belongs to.
#pragma once

#include <string_view>

#include "engine/core/coroutine.h"
#include "engine/core/math.h"
#include "game/fight/hit_words.h"

namespace engine {
class Collider2D;
}

namespace game {

class SwapColorOnHit;

class HitFeedback {
 public:
  explicit HitFeedback(SwapColorOnHit& limb) : limb_(limb) {}
  HitFeedback(const HitFeedback&) = delete;
  HitFeedback& operator=(const HitFeedback&) = delete;

  // The hit colour now, the second hit colour after timedelay / 1.5, normal again timedelay later
  // (real time).
  void Flash();
  void Paint(engine::Color color, int order);

  // Knock with a 0.1 s (real time) cooldown; also pushes the lower segment of an isLeg limb.
  void Knock(engine::Vector2 direction, float ratio);
  // The limb and its fighter knocked away from the point.
  void KnockAwayFrom(engine::Vector2 point);
  // Plain push, no cooldown (leg separation).
  void Push(engine::Vector2 direction, float ratio);
  // Push of a lower segment at its force point; n is already a unit vector.
  void PushLowerSegment(engine::Vector2 n, float r);
  // Drops a held weapon, hides goTrigger, flings the limb from the root.
  void DeathFling();

  // FighterHit now (only when someone listens), HitWordsDue at the end of the frame.
  void Effects(engine::Vector2 at, std::string_view blow, bool killed);
  void Words(engine::Vector2 at, std::string_view blow);
  void Parried(engine::Vector2 at);

  // A swing at a target area the trigger touched; a holding push off a struck limb.
  void TrySwing(engine::Collider2D* other);
  void HoldingPush(engine::Collider2D* other);
  // The swing at the force point; direction is not normalised. Rests 1 s even when refused.
  void Swing(engine::Vector2 direction);

  bool knockCooling() const { return knockCooling_; }
  bool swingResting() const { return swingResting_; }
  bool pushResting() const { return pushResting_; }
  // A hidden limb's clearing steps ended with the hiding: no cooldown outlives it.
  void EndCooldowns() { knockCooling_ = swingResting_ = pushResting_ = false; }

 private:
  engine::Coroutine showWords(engine::Vector2 at, HitWords words);
  engine::Coroutine flashSteps();
  engine::Coroutine endKnockCooldown();
  engine::Coroutine endSwingRest();
  engine::Coroutine endPushRest();

  SwapColorOnHit& limb_;
  bool knockCooling_ = false;
  bool swingResting_ = false;
  bool pushResting_ = false;
};

}  // namespace game
