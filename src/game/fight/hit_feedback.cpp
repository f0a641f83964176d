// SwapColorOnHit, feedback: the hit flash, the knocks and the death fling, the hit effects and
// words (as fight events), and the automatic swings and holding pushes.
#include "game/fight/swap_color_on_hit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/state/session.h"
#include "game/fight/pick_up_weapon.h"
#include "game/fight/stick_weapon_script.h"
#include "game/fight/type_attack.h"
#include "game/state/session.h"
#include "game/fight/fight_events.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/coroutine.h"
#include "game/fight/health_script.h"
#include "game/fight/limb_tuning.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/state/session.h"

#include "game/fight/limb_geometry.h"

namespace game {

using namespace engine;
using limb::OnColliderOrBody;
using limb::Position;
using limb::RootPosition;

namespace {
constexpr float kKnockCooldownSeconds = 0.1f;    // real time
constexpr float kSwingRestSeconds = 1.f;         // real time
constexpr float kHoldingPushRestSeconds = 0.5f;  // real time
}  // namespace

void SwapColorOnHit::knockOwn(Vector2 f) {
  const Vector2 away = Position(this) - f;
  if (movement) movement->add_force(away);
  add_force(away, ratioAddForceDame);
}

void SwapColorOnHit::hitEffects(Vector2 f, std::string_view word) {
  if (EventChannel<FighterHit>::ListenerCount() == 0) return;
  const HitWords words = HitWords::Of(nameTag, word);
  EventChannel<FighterHit>::Raise({f, this, words.view(), lastBlowKilled});
}

void SwapColorOnHit::hitText(Vector2 f, std::string_view word) { StartCoroutine(showHitText(f, HitWords::Of(nameTag, word))); }

Coroutine SwapColorOnHit::showHitText(Vector2 f, HitWords words) {
  co_await WaitForEndOfFrame{};
  EventChannel<HitWordsDue>::Raise({f, words.view()});
}


void SwapColorOnHit::paintSprites(Color color, int order) {
  for (auto& s : spr) {
    if (!s || s->gameObject()->CompareTag("BLOCKCOLOR")) continue;
    s->color = color;
    s->sortingOrder = order;
  }
}

void SwapColorOnHit::changeColorOnHit() {
  paintSprites(colorHit, orderLayerNormal + 1);
  StartCoroutine(flashSteps());
}

Coroutine SwapColorOnHit::flashSteps() {
  co_await WaitForSecondsRealtime{timedelay / 1.5f};
  for (auto& s : spr)
    if (s && !s->gameObject()->CompareTag("BLOCKCOLOR")) s->color = colorHitA;
  co_await WaitForSecondsRealtime{timedelay};
  paintSprites(colorNormal, orderLayerNormal);
}


// ---- forces ----

void SwapColorOnHit::add_force(Vector2 direction, float ratio) {
  if (delayAddForce) return;
  const Vector2 n = direction.normalized();
  if (rg2d) rg2d->AddForce(n * session().battle.ranger * power * ratio);
  if (isLeg && LegLess) LegLess->add_forceFix_Leg(n, isHand ? ratio : -ratio);
  delayAddForce = true;
  StartCoroutine(clearDelayAddForce());
}

Coroutine SwapColorOnHit::clearDelayAddForce() {
  co_await WaitForSecondsRealtime{kKnockCooldownSeconds};
  delayAddForce = false;
}

void SwapColorOnHit::add_forceFix_Leg(Vector2 n, float r) {
  if (!rg2d) return;
  const Vector2 force = n * (session().battle.ranger * r) * power * 0.3f;
  // A lower segment without a force point is pushed at its centre.
  if (trans_pointAT) rg2d->AddForceAtPosition(force, trans_pointAT->position());
  else rg2d->AddForce(force);
}

void SwapColorOnHit::add_froce_fixStay(Vector2 direction, float ratio) {
  if (rg2d) rg2d->AddForce(direction.normalized() * session().battle.ranger * power * ratio);
}

void SwapColorOnHit::add_froceOnDeath() {
  death = true;
  if (pickUp && pickUp->picked) pickUp->_freeWeapon();
  if (goTrigger) goTrigger->SetActive(false);
  Vector2 d = Position(this) - RootPosition(this);
  if (isBody) {
    d = d.normalized();
    d.x = -d.x;
  }
  if (isLeg) d = directionLate;
  if (rg2d) rg2d->AddForce(d.normalized() * power * 2);
}


// ---- automatic swings ----

void SwapColorOnHit::OnTriggerEnter2D(Collider2D* other) { trySwing(other); }

void SwapColorOnHit::OnTriggerStay2D(Collider2D* other) {
  trySwing(other);
  weaponHoldingPush(other);
}

void SwapColorOnHit::trySwing(Collider2D* other) {
  if (!autoAttack || isHit || blockdame || attacked || !other) return;
  GameObject* area = other->gameObject();
  if (!area->CompareTag(tagTriggerCheckAttack)) return;
  SwapColorOnHit* target = area->GetComponentInParent<SwapColorOnHit>();
  if (!target) return;
  if (session().boxer()) {
    if (!target->isHit || target->blockdame) return;
    Transform* areaParent = area->transform()->parent();
    if (Debug::Listening())
      Debug::Log("swing at " + (areaParent ? areaParent->gameObject()->name : std::string("-")) + " / " +
                 area->name + " by " + gameObject()->name);
  } else if (target->blockdame) {
    return;
  }
  attacked = true;
  refreshStays();
  addForce_Attack(Vector2(area->transform()->position()) - Position(this));
}

void SwapColorOnHit::addForce_Attack(Vector2 direction) {
  // A refused swing rests like one that happened; otherwise `attacked` would stay set and
  // the limb would never swing again.
  StartCoroutine(clearAttacked());
  if (delayAddForce) return;
  if (ratioAttack != 100 && !(Random::Range(1.f, 100.f) < ratioAttack)) return;
  if (!rg2d) return;
  const Vector2 force = direction * power * ratioPowerAttack;
  if (trans_pointAT) rg2d->AddForceAtPosition(force, trans_pointAT->position());
  else rg2d->AddForce(force);
}

Coroutine SwapColorOnHit::clearAttacked() {
  co_await WaitForSecondsRealtime{kSwingRestSeconds};
  attacked = false;
  refreshStays();
}


void SwapColorOnHit::weaponHoldingPush(Collider2D* other) {
  if (bolbox || !pickUp || !pickUp->picked || blockAddforceFixLeg || !other) return;
  if (!other->gameObject()->CompareTag(tagHit)) return;
  if (movement) movement->add_force(Position(this) - Vector2(other->transform()->position()));
  blockAddforceFixLeg = true;
  refreshStays();
  StartCoroutine(clearBlockAddforceFixLeg());
}

Coroutine SwapColorOnHit::clearBlockAddforceFixLeg() {
  co_await WaitForSecondsRealtime{kHoldingPushRestSeconds};
  blockAddforceFixLeg = false;
  refreshStays();
}


}  // namespace game
