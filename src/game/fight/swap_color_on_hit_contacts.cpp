// SwapColorOnHit, contacts: reads a collision into plain facts, lets ContactClassifier say what
// kind of contact it is, and runs that kind's response: knocks, damage, feedback and the block
// windows, in the order each kind has always had them.
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/fight/limb_geometry.h"
#include "game/fight/movement_script.h"
#include "game/fight/stick_weapon_script.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/fight/type_attack.h"

namespace game {

using namespace engine;
using limb::OnColliderOrBody;
using limb::Position;
using limb::RootPosition;

namespace {
const std::string kNoWord;
}  // namespace

// Who and where, for the responses.
struct SwapColorOnHit::Parties {
  Vector2 f;                                 // first contact point
  Vector2 p;                                 // this limb's position
  GameObject* striker = nullptr;             // the other body's object, else the other collider's
  SwapColorOnHit* other = nullptr;           // the other limb, if the other body is one
  StickWeaponScript* weapon = nullptr;       // the other body's weapon, if it is one
  const std::string* attackWord = &kNoWord;  // name of the other body's TypeAttack, if any
};

bool SwapColorOnHit::readContact(const Collision2D& collision, ContactFacts& facts, Parties& c) const {
  GameObject* otherBody = collision.gameObject;
  GameObject* otherObject = collision.collider ? collision.collider->gameObject() : nullptr;
  if (!otherObject) otherObject = otherBody;
  if (!otherObject) return false;
  c.f = collision.contacts[0].point;
  c.p = Position(this);
  c.striker = otherBody ? otherBody : otherObject;
  c.other = OnColliderOrBody<SwapColorOnHit>(otherObject, otherBody);
  if (TypeAttack* type = OnColliderOrBody<TypeAttack>(otherObject, otherBody))
    c.attackWord = &TypeAttackName(type->typeAttack);

  // The limb counts as tagged so when its own object is, or the collider of it that was touched
  // (a head's "头部" shape on a child object).
  const std::string& ownTag = collision.otherCollider ? collision.otherCollider->gameObject()->tag : gameObject()->tag;
  auto tagged = [&](const char* tag) { return gameObject()->CompareTag(tag) || ownTag == tag; };

  LimbFacts& self = facts.self;
  self.isHit = isHit;
  self.isHead = isHead;
  self.isPlayer = isPlayer;
  self.modeBoxer = modeBoxer;
  self.modeBoxer_Fix = modeBoxer_Fix;
  self.shield = shield;
  self.death = death;
  self.taggedHead = tagged("头部");
  self.taggedLeg = tagged("腿部");
  self.tagHit = tagHit;
  facts.otherTag = otherObject->tag;
  facts.sameLayer = otherObject->layer() == gameObject()->layer();
  if (const SwapColorOnHit* o = c.other) {
    OtherLimbFacts& other = facts.other;
    other.present = true;
    other.enabled = o->enabled();
    other.modeBoxer_Fix = o->modeBoxer_Fix;
    other.blockdame = o->blockdame;
    other.shield = o->shield;
    other.isHit = o->isHit;
    other.isHead = o->isHead;
    other.isPlayer = o->isPlayer;
    other.sameTagName = o->tagName == tagName;
    other.sameParent = o->transform()->parent() == transform()->parent();
    other.movementFree = o->movement && !o->movement->addForceFixAI;
  }
  if (facts.otherTag == "Weapon_Stick") {
    c.weapon = OnColliderOrBody<StickWeaponScript>(otherObject, otherBody);
    if (c.weapon) facts.weapon = {true, c.weapon->used, c.weapon->blockdame, c.weapon->ofPlayer};
  }
  return true;
}

void SwapColorOnHit::OnCollisionEnter2D(const Collision2D& collision) {
  if (blockdame) return;
  if (collision.contactCount == 0) return;
  damage_.NewContact();
  ContactFacts facts;
  Parties parties;
  if (!readContact(collision, facts, parties)) return;
  tempSwap = parties.other;
  respond(ContactClassifier::Classify(facts), parties);
}

void SwapColorOnHit::respond(const LimbContact& contact, const Parties& c) {
  // Cases met with the shield up knock, and handling goes on with the later cases.
  if (contact.spikesKnockOnly) feedback_.KnockAwayFrom(c.f);
  if (contact.struckKnockOnly) struckKnocks(c);
  switch (contact.kind) {
    case ContactKind::Spikes: return onSpikes(contact, c);
    case ContactKind::Weapon: return onWeapon(contact, c);
    case ContactKind::Clash: return onClash(c);
    case ContactKind::Struck: return onStruck(c);
    case ContactKind::Head: return onHead(contact, c);
    case ContactKind::Butt: return onButt(contact, c);
    case ContactKind::Ally: return onAlly(c);
    case ContactKind::None: return;
  }
}

void SwapColorOnHit::onSpikes(const LimbContact& contact, const Parties& c) {
  const std::string& word = *c.attackWord;
  feedback_.KnockAwayFrom(c.f);
  damage_.CountWeaponHit(word, true);
  feedback_.Flash();
  // Spikes slow time only for the player.
  if (isPlayer) damage_.Slowed(contact.points);
  else damage_.Plain(contact.points);
  feedback_.Effects(c.f, word, damage_.killed());
  if (word == "BULLET") c.striker->SetActive(false);  // spent
  feedback_.Words(c.f, word);
  shieldToEndOfFrame();
  BlockDame_();
}

void SwapColorOnHit::onWeapon(const LimbContact& contact, const Parties& c) {
  const std::string& word = *c.attackWord;
  StickWeaponScript* weapon = c.weapon;
  stickWeapon = weapon;
  if (!isHit) {
    feedback_.Parried(c.f);
  } else if (contact.points > 0) {
    damage_.CountWeaponHit(word, false);
    feedback_.Flash();
    damage_.Slowed(contact.points);
    shieldToEndOfFrame();
    feedback_.Words(c.f, word);
    feedback_.Effects(c.f, word, damage_.killed());
  }
  feedback_.KnockAwayFrom(c.f);
  weapon->addFoce_(c.f - c.p);
  BlockDame_();
  weapon->resetBlockDame();
}

// The player's attack limb meets an enemy attack limb: both pushed apart, no damage.
void SwapColorOnHit::onClash(const Parties& c) {
  SwapColorOnHit* other = c.other;
  const Vector2 away = Position(other) - c.f;
  other->add_force(away, ratioAddForceHit);
  if (other->movement) other->movement->add_force(away);
  feedback_.Parried(c.f);
  if (movement) movement->add_force(c.p - c.f);
  feedback_.Knock(c.p - c.f, ratioAddForceHit);
  shieldToEndOfFrame();
  BlockDame_();
  other->BlockDame_();
}

// Both limbs of a strike are knocked, shield or not.
void SwapColorOnHit::struckKnocks(const Parties& c) {
  SwapColorOnHit* other = c.other;
  feedback_.KnockAwayFrom(c.f);
  if (other->movement) other->movement->add_force(c.f - c.p);
  other->add_force(c.f - c.p, ratioAddForceDame);
}

void SwapColorOnHit::onStruck(const Parties& c) {
  const std::string& word = *c.attackWord;
  struckKnocks(c);
  feedback_.Flash();
  damage_.Slowed(1);
  feedback_.Effects(c.f, word, damage_.killed());
  feedback_.Words(c.f, word);
  shieldToEndOfFrame();
  BlockDame_();
  c.other->BlockDame_();
}

// The player's head against a head: both fighters take 2.
void SwapColorOnHit::onHead(const LimbContact& contact, const Parties& c) {
  SwapColorOnHit* other = c.other;
  other->add_force(c.f - c.p, ratioAddForceDame);
  if (contact.otherPoints > 0) {
    other->changeColorOnHit();
    other->changeHealth(contact.otherPoints);
    other->shieldToEndOfFrame();
  }
  feedback_.KnockAwayFrom(c.f);
  if (contact.points > 0) {
    feedback_.Flash();
    damage_.Slowed(contact.points);
    feedback_.Words(c.f, "BOUNCE");
    feedback_.Effects(c.f, "BOUNCE", damage_.killed());
    shieldToEndOfFrame();
  }
  BlockDame_();
  other->BlockDame_();
}

// Hit limbs of two sides meeting: the fighters are pushed apart; a head butts for 1.
void SwapColorOnHit::onButt(const LimbContact& contact, const Parties& c) {
  SwapColorOnHit* other = c.other;
  if (contact.points > 0) {
    feedback_.Flash();
    damage_.Slowed(contact.points);
    feedback_.Effects(c.f, "BUTT", damage_.killed());
    feedback_.Words(c.f, "BUTT");
    shieldToEndOfFrame();
  }
  if (movement) movement->add_force(RootPosition(this) - c.f);
  if (other->movement) other->movement->add_force(RootPosition(other) - c.f);
  BlockDame_();
  other->BlockDame_();
}

// Two fighters of one side bumping: the other one is nudged away and turns.
void SwapColorOnHit::onAlly(const Parties& c) { c.other->movement->add_force_FixAI(c.f - c.p); }

void SwapColorOnHit::shieldToEndOfFrame() {
  shield = true;
  StartCoroutine(clearShield());
}

Coroutine SwapColorOnHit::clearShield() {
  co_await WaitForEndOfFrame{};
  shield = false;
}

}  // namespace game
