/*
 * Gives a limb's contacts their visible and physical results: colour flashes, forces on the
 * rigidbody, events for effects and words, and automatic swings. Most calls act at once and leave
 * a timed coroutine, run by the limb, to undo a colour or clear a flag. Three independent flags
 * limit how often knocks, swings and holding pushes happen. A knock's cooldown also holds back a
 * swing's force.
 */
#include "game/fight/hit_feedback.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/fight/fight_events.h"
#include "game/fight/limb_geometry.h"
#include "game/fight/movement_script.h"
#include "game/fight/pick_up_weapon.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/state/session.h"

namespace game {

using namespace engine;
using limb::Position;
using limb::RootPosition;

namespace {
constexpr float kKnockCooldownSeconds = 0.1f;    // real time
constexpr float kSwingRestSeconds = 1.f;         // real time
constexpr float kHoldingPushRestSeconds = 0.5f;  // real time
}  // namespace

// ---- flash ----

void HitFeedback::Paint(Color color, int order) {
  // Sprites tagged BLOCKCOLOR keep their own colour and order.
  for (auto& s : limb_.spr) {
    if (!s || s->gameObject()->CompareTag("BLOCKCOLOR")) continue;
    s->color = color;
    s->sortingOrder = order;
  }
}

void HitFeedback::Flash() {
  // One order higher draws the flashing limb above its neighbours of the same order.
  Paint(limb_.colorHit, limb_.orderLayerNormal + 1);
  limb_.StartCoroutine(flashSteps());
}

Coroutine HitFeedback::flashSteps() {
  co_await WaitForSecondsRealtime{limb_.timedelay / 1.5f};
  for (auto& s : limb_.spr)
    if (s && !s->gameObject()->CompareTag("BLOCKCOLOR")) s->color = limb_.colorHitA;
  // With timedelay 0.3 the second colour comes after 0.2 s and the normal one after 0.5 s.
  co_await WaitForSecondsRealtime{limb_.timedelay};
  Paint(limb_.colorNormal, limb_.orderLayerNormal);
}

// ---- forces ----

void HitFeedback::Knock(Vector2 direction, float ratio) {
  // A knock during the cooldown is dropped, not saved for later.
  if (knockCooling_) return;
  const Vector2 n = direction.normalized();
  if (limb_.rg2d) limb_.rg2d->AddForce(n * session().battle.ranger * limb_.power * ratio);
  // A limb that is not isHand hands on its ratio negated, so 0.5 becomes -0.5.
  if (limb_.isLeg && limb_.LegLess) limb_.LegLess->add_forceFix_Leg(n, limb_.isHand ? ratio : -ratio);
  knockCooling_ = true;
  limb_.StartCoroutine(endKnockCooldown());
}

Coroutine HitFeedback::endKnockCooldown() {
  co_await WaitForSecondsRealtime{kKnockCooldownSeconds};
  knockCooling_ = false;
}

void HitFeedback::KnockAwayFrom(Vector2 point) {
  // Points from the contact to the limb: a limb at (1, 2) struck at (0, 2) goes right. The
  // fighter's push gets the full length and ignores the knock cooldown, while Knock uses only the
  // direction.
  const Vector2 away = Position(&limb_) - point;
  if (limb_.movement) limb_.movement->add_force(away);
  Knock(away, limb_.ratioAddForceDame);
}

void HitFeedback::PushLowerSegment(Vector2 n, float r) {
  if (!limb_.rg2d) return;
  const Vector2 force = n * (session().battle.ranger * r) * limb_.power * 0.3f;
  // A lower segment without a force point is pushed at its centre.
  if (limb_.trans_pointAT) limb_.rg2d->AddForceAtPosition(force, limb_.trans_pointAT->position());
  else limb_.rg2d->AddForce(force);
}

void HitFeedback::Push(Vector2 direction, float ratio) {
  if (limb_.rg2d) limb_.rg2d->AddForce(direction.normalized() * session().battle.ranger * limb_.power * ratio);
}

void HitFeedback::DeathFling() {
  limb_.death = true;
  if (limb_.pickUp && limb_.pickUp->picked) limb_.pickUp->_freeWeapon();
  if (limb_.goTrigger) limb_.goTrigger->SetActive(false);
  Vector2 d = Position(&limb_) - RootPosition(&limb_);
  if (limb_.isBody) {
    d = d.normalized();
    // Mirrors the torso's sideways direction but keeps its height: (0.6, 0.8) becomes (-0.6, 0.8).
    d.x = -d.x;
  }
  // For a leg the stored direction replaces whatever was worked out above.
  if (limb_.isLeg) d = limb_.directionLate;
  if (limb_.rg2d) limb_.rg2d->AddForce(d.normalized() * limb_.power * 2);
}

// ---- fight events ----

void HitFeedback::Effects(Vector2 at, std::string_view blow, bool killed) {
  // Spares building the words when nobody would receive them.
  if (EventChannel<FighterHit>::ListenerCount() == 0) return;
  const HitWords words = HitWords::Of(limb_.nameTag, blow);
  // The view points into a local value, so a listener that keeps the words must copy them.
  EventChannel<FighterHit>::Raise({at, &limb_, words.view(), killed});
}

void HitFeedback::Words(Vector2 at, std::string_view blow) {
  // The words are built now and moved into the coroutine by value, because the text behind blow
  // may be gone by the end of the frame.
  limb_.StartCoroutine(showWords(at, HitWords::Of(limb_.nameTag, blow)));
}

Coroutine HitFeedback::showWords(Vector2 at, HitWords words) {
  co_await WaitForEndOfFrame{};
  EventChannel<HitWordsDue>::Raise({at, words.view()});
}

void HitFeedback::Parried(Vector2 at) { EventChannel<BlowParried>::Raise({at}); }

// ---- automatic swings ----

void HitFeedback::TrySwing(Collider2D* other) {
  if (!limb_.autoAttack || limb_.isHit || limb_.blockdame || swingResting_ || !other) return;
  GameObject* area = other->gameObject();
  if (!area->CompareTag(limb_.tagTriggerCheckAttack)) return;
  SwapColorOnHit* target = area->GetComponentInParent<SwapColorOnHit>();
  if (!target) return;
  if (session().boxer()) {
    // In a boxer session only a limb that is itself hitting draws a swing; otherwise any target
    // without blockdame does.
    if (!target->isHit || target->blockdame) return;
    Transform* areaParent = area->transform()->parent();
    if (Debug::Listening())
      Debug::Log("swing at " + (areaParent ? areaParent->gameObject()->name : std::string("-")) + " / " + area->name +
                 " by " + limb_.gameObject()->name);
  } else if (target->blockdame) {
    return;
  }
  // The flag is set before refreshStays, here and in the other rest steps, so that the refresh
  // sees the new state.
  swingResting_ = true;
  limb_.refreshStays();
  Swing(Vector2(area->transform()->position()) - Position(&limb_));
}

void HitFeedback::Swing(Vector2 direction) {
  // A refused swing rests like one that happened; otherwise the rest would never end and the
  // limb would never swing again.
  limb_.StartCoroutine(endSwingRest());
  if (knockCooling_) return;
  // ratioAttack is a chance in percent: at 30 the roll from 1 to 100 must fall below 30, about 29
  // percent of the time. At 100 the roll is skipped, so the swing is certain.
  if (limb_.ratioAttack != 100 && !(Random::Range(1.f, 100.f) < limb_.ratioAttack)) return;
  if (!limb_.rg2d) return;
  // The direction keeps its length, so a target twice as far away draws twice the force.
  const Vector2 force = direction * limb_.power * limb_.ratioPowerAttack;
  if (limb_.trans_pointAT) limb_.rg2d->AddForceAtPosition(force, limb_.trans_pointAT->position());
  else limb_.rg2d->AddForce(force);
}

Coroutine HitFeedback::endSwingRest() {
  co_await WaitForSecondsRealtime{kSwingRestSeconds};
  swingResting_ = false;
  limb_.refreshStays();
}

void HitFeedback::HoldingPush(Collider2D* other) {
  if (limb_.bolbox || !limb_.pickUp || !limb_.pickUp->picked || pushResting_ || !other) return;
  if (!other->gameObject()->CompareTag(limb_.tagHit)) return;
  // Moves the whole fighter back from the struck limb, not just the limb that holds the weapon.
  if (limb_.movement) limb_.movement->add_force(Position(&limb_) - Vector2(other->transform()->position()));
  pushResting_ = true;
  limb_.refreshStays();
  limb_.StartCoroutine(endPushRest());
}

Coroutine HitFeedback::endPushRest() {
  co_await WaitForSecondsRealtime{kHoldingPushRestSeconds};
  pushResting_ = false;
  limb_.refreshStays();
}

}  // namespace game
