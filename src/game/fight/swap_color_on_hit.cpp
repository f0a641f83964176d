#include "game/fight/swap_color_on_hit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/show/sound_manager.h"
#include "game/show/slow_motion_script.h"
#include "game/state/session.h"
#include "game/fight/pick_up_weapon.h"
#include "game/fight/stick_weapon_script.h"
#include "game/fight/type_attack.h"
#include "game/show/hit_effects.h"
#include "game/show/skill_text_manager.h"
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
#include "engine/time/coroutine.h"
#include "game/fight/health_script.h"
#include "game/fight/limb_tuning.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/flow/gui_manager.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(SwapColorOnHit, RAGBRAWL_FIELD(SwapColorOnHit, nameTag),
                   RAGBRAWL_FIELD(SwapColorOnHit, nameTagAttack), RAGBRAWL_FIELD(SwapColorOnHit, goTrigger),
                   RAGBRAWL_FIELD(SwapColorOnHit, isLeg), RAGBRAWL_FIELD(SwapColorOnHit, LegLess),
                   RAGBRAWL_FIELD(SwapColorOnHit, directionLate), RAGBRAWL_FIELD(SwapColorOnHit, isColorLocal),
                   RAGBRAWL_FIELD(SwapColorOnHit, ColorLocal), RAGBRAWL_FIELD(SwapColorOnHit, modeBoxer_Fix));

namespace {

constexpr float kBlockWindowSeconds = 0.25f;  // real time
constexpr float kKnockCooldownSeconds = 0.1f;  // real time
constexpr float kSwingRestSeconds = 1.f;       // real time
constexpr float kHoldingPushRestSeconds = 0.5f;  // real time

template <class T>
T* OnColliderOrBody(GameObject* colliderObject, GameObject* bodyObject) {
  if (colliderObject)
    if (T* t = colliderObject->GetComponent<T>()) return t;
  return bodyObject ? bodyObject->GetComponent<T>() : nullptr;
}

Vector2 Position(const Component* c) { return c->transform()->position(); }

// The root of a limb's fighter: its parent, or itself once detached.
Vector2 RootPosition(const Component* limb) {
  Transform* parent = limb->transform()->parent();
  return parent ? parent->position() : limb->transform()->position();
}

}  // namespace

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

// ---- creation and start ----

void SwapColorOnHit::Awake() {
  ratioAddForceHit = 0.6f;
  ratioAddForceDame = 7;

  healthScript = GetComponentInParent<HealthScript>();
  setup = GetComponentInParent<SetupScript>();
  movement = GetComponentInParent<MovementScript>();
  spr.clear();
  for (SpriteRenderer* s : GetComponentsInChildren<SpriteRenderer>(true)) spr.emplace_back(s);
  rg2d = GetComponent<Rigidbody2D>();
  fixedJoint2D = GetComponent<FixedJoint2D>();
  const std::string& name = gameObject()->name;
  if (!setup) Debug::LogError("SwapColorOnHit on \"" + name + "\": no SetupScript on the fighter above it");
  if (!movement) Debug::LogError("SwapColorOnHit on \"" + name + "\": no MovementScript on the fighter above it");
  if (!healthScript) Debug::LogError("SwapColorOnHit on \"" + name + "\": no HealthScript on the fighter above it");
  if (!rg2d) Debug::LogError("SwapColorOnHit on \"" + name + "\": the limb has no Rigidbody2D");
  power = movement ? movement->power : 0;
  blockdame = isHead = shield = isHit = false;

  const std::string side = setup ? setup->nameLayer_body : "Enemy";
  if (setup) {
    const int layer = LayerMask::NameToLayer(setup->fix_nameOfLayer);
    if (layer < 0)
      Debug::LogError("SwapColorOnHit on \"" + name + "\": unknown limb layer \"" + setup->fix_nameOfLayer + "\"");
    else
      gameObject()->SetLayer(layer);
    timedelay = setup->timedelay;
  }
  tagName = side;

  if (!nameTag.empty()) {
    gameObject()->tag = nameTag;
    isHit = true;
    tagHit = side == "Player" ? "EnemyAttack" : "PlayerAttack";
  } else if (!nameTagAttack.empty()) {
    isHit = false;
    gameObject()->tag = side + nameTagAttack;
  }

  isPlayer = side == "Player";
  isHead = nameTag == "HEAD";
  blockdame_death = false;
  isBody = nameTag == "BODY";
  isHand = nameTag == "ARM";
  if (isLeg) {
    pickUp = GetComponent<PickUpWeapon>();
    nameTag = "leg";
  }

  death = false;
  tagTriggerCheckAttack = isPlayer ? "SLOWTRIGGER" : "SLOW_PLAYER";
  if (!isHit) trans_pointAT = transform()->Find("PointForce");

  if (setup) {
    autoAttack = setup->autoAttack;
    ratioAttack = setup->ratioAttack;
  }
  bolbox = GUIManager::Instance && GUIManager::Instance->modeBoxer;

  LimbTuning::OnCreate(*this);

  if (bolbox) {
    ratioPowerAttack = 0.3f;
    power *= 0.5f;
    ratioAddForceDame = 6;
  } else {
    ratioPowerAttack = 0.26f;
  }

  LimbTuning::OnCreateLate(*this);

  isVibration = session().battle.isVibration;
  fixWeapon = pickUp != nullptr;
  refreshStays();
}

// A hidden object's timed steps end with the hiding, so a limb shown again would keep its block
// window, shield and cooldowns for good; none of them outlives a hiding.
void SwapColorOnHit::OnEnable() {
  if (!blockdame_death) blockdame = false;
  shield = false;
  delayAddForce = attacked = blockAddforceFixLeg = false;
  refreshStays();
}

void SwapColorOnHit::Start() {
  if (callStart) return;
  LimbTuning::OnStart(*this);
  if (isColorLocal) {
    colorNormal = ColorLocal;
    orderLayerNormal = 1;
  } else {
    if (setup) colorNormal = setup->colorNormal;
    orderLayerNormal = 0;
  }
  if (isHead) orderLayerNormal += 1;
  if (setup) {
    colorHit = setup->colorHit;
    colorHitA = setup->coloHitA;
  }
  paintSprites(colorNormal, orderLayerNormal);
  modeBoxer = GUIManager::Instance && GUIManager::Instance->modeBoxer;
  callStart = true;
  refreshStays();
}

void SwapColorOnHit::FixedUpdate() { refreshStays(); }

void SwapColorOnHit::offCalls() { callStart = false; }

// ---- contacts ----

void SwapColorOnHit::OnCollisionEnter2D(const Collision2D& collision) {
  if (blockdame) return;
  if (collision.contactCount == 0) return;  // no point to push from: nothing to classify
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
  hitEffects(c.f);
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
    if (HitSmokeManager::Instance) HitSmokeManager::Instance->playEffect(c.f);
  } else if (!shield) {
    session().weapons.Hit(c.attackWord);
    if (Debug::Listening())
      Debug::Log("weapon hit: " + (healthScript ? healthScript->gameObject()->name : gameObject()->name) + " by " +
               c.attackWord);
    changeColorOnHit();
    changeHealth(1);
    shieldToEndOfFrame();
    hitText(c.f, c.attackWord);
    hitEffects(c.f);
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
  if (HitSmokeManager::Instance) HitSmokeManager::Instance->playEffect(c.f);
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
  hitEffects(c.f);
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
    hitEffects(c.f);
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
    hitEffects(c.f);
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

void SwapColorOnHit::knockOwn(Vector2 f) {
  const Vector2 away = Position(this) - f;
  if (movement) movement->add_force(away);
  add_force(away, ratioAddForceDame);
}

void SwapColorOnHit::hitEffects(Vector2 f) {
  if (HiAManScript::Instance) HiAManScript::Instance->play(f);
  if (HitCircleManager::Instance) HitCircleManager::Instance->playHit(f);
}

void SwapColorOnHit::hitText(Vector2 f, std::string_view word) {
  HitWords words{};
  size_t n = 0;
  auto put = [&](std::string_view part) {
    const size_t k = std::min(part.size(), sizeof words.chars - n);
    std::memcpy(words.chars + n, part.data(), k);
    n += k;
  };
  put(nameTag);
  put(" ");
  put(word);
  words.size = static_cast<uint8_t>(n);
  StartCoroutine(showHitText(f, words));
}

Coroutine SwapColorOnHit::showHitText(Vector2 f, HitWords words) {
  co_await WaitForEndOfFrame{};
  if (SkillTextManager::Instance) SkillTextManager::Instance->playEffect(f, words.view());
}

void SwapColorOnHit::shieldToEndOfFrame() {
  shield = true;
  StartCoroutine(clearShield());
}

Coroutine SwapColorOnHit::clearShield() {
  co_await WaitForEndOfFrame{};
  shield = false;
}

// ---- damage, flash, block window ----

void SwapColorOnHit::changeHealth(int value) {
  if (SlowMotionScript::Instance) SlowMotionScript::Instance->_SlowOnHit();
  const int m = !isPlayer && session().battle.boosterStengh ? 2 : 1;
  applyDamage(value * m);
  if (SoundManager::Instance) SoundManager::Instance->playClipDame();
  if (isPlayer && isVibration) {
    Device::Vibrate();
    if (Debug::Listening()) Debug::Log("RUNGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG");
  }
}

void SwapColorOnHit::changeHealthNotSlow(int value) { applyDamage(value); }

void SwapColorOnHit::applyDamage(int points) {
  if (!healthScript) return;
  // Names who was hurt, so that runs and soak tests can tell the sides apart in the log.
  if (Debug::Listening())
    Debug::Log("damage: " + healthScript->gameObject()->name + " +" + std::to_string(points) + " (" +
               gameObject()->name + ")");
  session().damage.Add(healthScript->gameObject()->name, points);
  healthScript->changeHealth(points);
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

void SwapColorOnHit::BlockDame_() {
  if (blockdame) return;
  blockdame = true;
  refreshStays();
  StartCoroutine(closeBlockWindow());
}

Coroutine SwapColorOnHit::closeBlockWindow() {
  co_await WaitForSecondsRealtime{kBlockWindowSeconds};
  if (!blockdame_death) blockdame = false;
  refreshStays();
}

void SwapColorOnHit::BlockDame_Death() {
  blockdame_death = true;
  blockdame = true;
  refreshStays();
}

void SwapColorOnHit::revivePlayer() {
  blockdame = false;
  death = false;
  blockdame_death = false;
  shield = false;
  refreshStays();
}

void SwapColorOnHit::Destroythisgo(float seconds) { Destroy(gameObject(), seconds); }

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
  if (GUIManager::Instance && GUIManager::Instance->modeBoxer) {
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

void SwapColorOnHit::refreshStays() {
  // The early returns of trySwing and weaponHoldingPush, the parts that hold for a while.
  const bool canSwing = autoAttack && !isHit && !blockdame && !attacked;
  const bool canPush = !bolbox && pickUp && pickUp->picked && !blockAddforceFixLeg;
  ListenToStays(canSwing || canPush);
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
