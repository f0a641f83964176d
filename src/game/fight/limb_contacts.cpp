// SwapColorOnHit, contact classification: which case a contact of the limb is, tried in a
// fixed order, and what each case does (knocks, damage, feedback, the block windows).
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

// What a contact is about, read once from the collision record.
struct SwapColorOnHit::Contact {
  Vector2 f;                       // first contact point
  Vector2 p;                       // this limb's position
  GameObject* otherObject;         // the other collider's object: its tag and layer count
  GameObject* otherBody;           // the other body's object
  std::string otherTag;
  std::string ownTag;              // tag of this limb's collider in the contact (a child keeps its own)
  SwapColorOnHit* other;           // the other limb, if the other body is one
  std::string attackWord;          // name of the other body's TypeAttack, if any
};

// The limb counts as tagged so when its own object is, or the collider of it that was touched
// (a head's "头部" shape on a child object).
bool SwapColorOnHit::hasOwnTag(const Contact& c, const std::string& tag) const {
  return gameObject()->CompareTag(tag) || c.ownTag == tag;
}

// ---- contacts ----

void SwapColorOnHit::OnCollisionEnter2D(const Collision2D& collision) {
  if (blockdame) return;
  if (collision.contactCount == 0) return;
  lastBlowKilled = false;  // no point to push from: nothing to classify
  Contact c;
  c.f = collision.contacts[0].point;
  c.p = Position(this);
  c.otherObject = collision.collider ? collision.collider->gameObject() : nullptr;
  c.otherBody = collision.gameObject;
  if (!c.otherObject) c.otherObject = c.otherBody;
  if (!c.otherObject) return;
  c.otherTag = c.otherObject->tag;
  c.ownTag = collision.otherCollider ? collision.otherCollider->gameObject()->tag : gameObject()->tag;
  c.other = OnColliderOrBody<SwapColorOnHit>(c.otherObject, c.otherBody);
  tempSwap = c.other;
  TypeAttack* type = OnColliderOrBody<TypeAttack>(c.otherObject, c.otherBody);
  c.attackWord = type ? TypeAttackName(type->typeAttack) : std::string();

  if (spikesCase(c) || weaponCase(c) || clashCase(c) || struckCase(c) || headCase(c) || buttCase(c)) return;
  allyCase(c);
}

// Spikes and bullets. With the shield up the knock still happens and handling goes on.
bool SwapColorOnHit::spikesCase(const Contact& c) {
  if (c.otherTag != "SPIKES") return false;
  knockOwn(c.f);
  if (shield) return false;
  session().weapons.Hit(c.attackWord);
  if (Debug::Listening())
    Debug::Log("weapon hit: " + (healthScript ? healthScript->gameObject()->name : gameObject()->name) + " by " +
             (c.attackWord.empty() ? std::string("SPIKES") : c.attackWord));
  changeColorOnHit();
  const int d = hasOwnTag(c, "头部") ? 2 : 1;
  if (isPlayer) changeHealth(d);
  else changeHealthNotSlow(d);
  hitEffects(c.f, c.attackWord);
  if (c.attackWord == "BULLET") (c.otherBody ? c.otherBody : c.otherObject)->SetActive(false);  // spent
  hitText(c.f, c.attackWord);
  shieldToEndOfFrame();
  BlockDame_();
  return true;
}

// A weapon held by the other side.
bool SwapColorOnHit::weaponCase(const Contact& c) {
  if (c.otherTag != "Weapon_Stick") return false;
  StickWeaponScript* weapon = OnColliderOrBody<StickWeaponScript>(c.otherObject, c.otherBody);
  if (!weapon || !weapon->used || weapon->blockdame || weapon->ofPlayer == isPlayer) return false;
  stickWeapon = weapon;
  if (!isHit) {
    EventChannel<BlowParried>::Raise({c.f});
  } else if (!shield) {
    session().weapons.Hit(c.attackWord);
    if (Debug::Listening())
      Debug::Log("weapon hit: " + (healthScript ? healthScript->gameObject()->name : gameObject()->name) + " by " +
               c.attackWord);
    changeColorOnHit();
    changeHealth(1);
    shieldToEndOfFrame();
    hitText(c.f, c.attackWord);
    hitEffects(c.f, c.attackWord);
  }
  knockOwn(c.f);
  weapon->addFoce_(c.f - c.p);
  BlockDame_();
  weapon->resetBlockDame();
  return true;
}

// The player's attack limb meets an enemy attack limb: both pushed apart, no damage.
bool SwapColorOnHit::clashCase(const Contact& c) {
  if (!isPlayer || isHit || modeBoxer || modeBoxer_Fix) return false;
  SwapColorOnHit* other = c.other;
  if (c.otherTag != "EnemyAttack" || !other || !other->enabled() || other->modeBoxer_Fix || other->blockdame)
    return false;
  const Vector2 away = Position(other) - c.f;
  other->add_force(away, ratioAddForceHit);
  if (other->movement) other->movement->add_force(away);
  EventChannel<BlowParried>::Raise({c.f});
  if (movement) movement->add_force(c.p - c.f);
  add_force(c.p - c.f, ratioAddForceHit);
  shieldToEndOfFrame();
  BlockDame_();
  other->BlockDame_();
  return true;
}

// A hit limb struck by an attack limb of the other side.
bool SwapColorOnHit::struckCase(const Contact& c) {
  SwapColorOnHit* other = c.other;
  if (!isHit || c.otherTag != tagHit || !other || !other->enabled() || other->modeBoxer_Fix || other->blockdame ||
      hasOwnTag(c, "腿部"))
    return false;
  knockOwn(c.f);
  if (other->movement) other->movement->add_force(c.f - c.p);
  other->add_force(c.f - c.p, ratioAddForceDame);
  if (shield) return false;
  changeColorOnHit();
  changeHealth(1);
  hitEffects(c.f, c.attackWord);
  hitText(c.f, c.attackWord);
  shieldToEndOfFrame();
  BlockDame_();
  other->BlockDame_();
  return true;
}

// The player's head against a head: both fighters take 2.
bool SwapColorOnHit::headCase(const Contact& c) {
  if (!isHead || !isPlayer || modeBoxer_Fix) return false;
  SwapColorOnHit* other = c.other;
  if (c.otherTag != "头部" || !other || !other->enabled() || other->blockdame) return false;
  other->add_force(c.f - c.p, ratioAddForceDame);
  if (!other->shield) {
    other->changeColorOnHit();
    other->changeHealth(2);
    other->shieldToEndOfFrame();
  }
  knockOwn(c.f);
  if (!shield) {
    changeColorOnHit();
    changeHealth(2);
    hitText(c.f, "BOUNCE");
    hitEffects(c.f, "BOUNCE");
    shieldToEndOfFrame();
  }
  BlockDame_();
  other->BlockDame_();
  return true;
}

// Hit limbs of two sides meeting: the fighters are pushed apart; a head butts for 1.
bool SwapColorOnHit::buttCase(const Contact& c) {
  if (!isHit || isHead || modeBoxer_Fix) return false;
  SwapColorOnHit* other = c.other;
  if (!other || c.otherObject->layer() == gameObject()->layer() || other->tagName == tagName || !other->isHit ||
      other->modeBoxer_Fix || !other->enabled() || other->blockdame)
    return false;
  if (other->isHead && !shield) {
    changeColorOnHit();
    changeHealth(1);
    hitEffects(c.f, "BUTT");
    hitText(c.f, "BUTT");
    shieldToEndOfFrame();
  }
  if (movement) movement->add_force(RootPosition(this) - c.f);
  if (other->movement) other->movement->add_force(RootPosition(other) - c.f);
  BlockDame_();
  other->BlockDame_();
  return true;
}

// Two fighters of one side bumping: the other one is nudged away and turns.
void SwapColorOnHit::allyCase(const Contact& c) {
  if (death) return;
  SwapColorOnHit* other = c.other;
  if (!other || !other->movement || other->movement->addForceFixAI) return;
  if (other->transform()->parent() == transform()->parent() || other->isPlayer != isPlayer) return;
  other->movement->add_force_FixAI(c.f - c.p);
}


void SwapColorOnHit::shieldToEndOfFrame() {
  shield = true;
  StartCoroutine(clearShield());
}

Coroutine SwapColorOnHit::clearShield() {
  co_await WaitForEndOfFrame{};
  shield = false;
}


}  // namespace game
