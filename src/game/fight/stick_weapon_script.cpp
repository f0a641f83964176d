/*
 * Carries a weapon through pickup, use and drop. SetupStick welds it to a hand, records the holder
 * and takes layer switches; resetStick undoes this, either when called directly or from Update
 * after OnJointBreak2D has noted a broken weld. While the weapon is held, collisions lead to
 * pushes on it and its holder, limited by flags that coroutines clear after real-time waits. The
 * layer switches are global, so every path that takes them must be matched by releaseLayers. The
 * two parts of a nunchaku each run this script, and the main part sets up and frees its chain
 * part.
 */
#include "game/fight/stick_weapon_script.h"

#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/coroutine.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/fight/layer_switches.h"
#include "game/fight/movement_script.h"
#include "game/fight/pick_up_weapon.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(StickWeaponScript, ENGINE_FIELD(StickWeaponScript, colorNormal),
                 ENGINE_FIELD(StickWeaponScript, colorBlock), ENGINE_FIELD(StickWeaponScript, isDagger),
                 ENGINE_FIELD(StickWeaponScript, isBaton), ENGINE_FIELD(StickWeaponScript, isNunchake),
                 ENGINE_FIELD(StickWeaponScript, stickParent), ENGINE_FIELD(StickWeaponScript, isNunchakeChil),
                 ENGINE_FIELD(StickWeaponScript, stickChil));

namespace {

constexpr float kWeldFrequency = 16;  // Hz
constexpr float kWeldBreakForce = 3000;
constexpr float kInertia = 0.1f;
constexpr float kBlockStepSeconds = 0.25f;  // real time
constexpr float kRestSeconds = 1;           // real time: swing, platform and clash pushes

// A match on either object is enough, since the touched collider and the collision's gameObject
// may carry different tags.
bool Tagged(const Collision2D& c, const char* tag) {
  if (c.collider && c.collider->gameObject()->CompareTag(tag)) return true;
  return c.gameObject && c.gameObject->CompareTag(tag);
}

Vector2 Position(const Component* c) { return c->transform()->position(); }

}  // namespace

void StickWeaponScript::Awake() {
  frequencyFj = kWeldFrequency;
  breakForce = kWeldBreakForce;
  // Read once here, so a later change to the session's value does not reach this weapon.
  power = session().battle.powerOfStick;
  rg2d = GetComponent<Rigidbody2D>();
  fixedJoint2D = GetComponent<FixedJoint2D>();
  // The chain part's joint is left alone: it is not the weld to the hand, and switching it off
  // would be wrong for a part that SetupStick never welds.
  if (!isNunchakeChil && fixedJoint2D) {
    fixedJoint2D->SetFrequency(frequencyFj);
    fixedJoint2D->SetBreakForce(breakForce);
    fixedJoint2D->SetEnabled(false);
    // A broken weld is switched off, not destroyed: the next pickup welds with it again.
    fixedJoint2D->breakAction = JointBreakAction2D::Disable;
  }
  used = false;
  sprs.clear();
  for (SpriteRenderer* s : GetComponentsInChildren<SpriteRenderer>(true)) {
    sprs.emplace_back(s);
    const bool block = s->gameObject()->CompareTag("BLOCKCOLOR");
    // Block sprites get order -1 and the others -2, so the block parts draw in front.
    s->color = block ? colorBlock : colorNormal;
    s->sortingOrder = block ? -1 : -2;
  }
  ofPlayer = blockdame = unIgnore = false;
  wp_maskOfEnemy = LayerMask::NameToLayer("WeaponEnemy");
  wp_maskOfPlayer = LayerMask::NameToLayer("WeaponPlayer");
  MaskLimit = LayerMask::NameToLayer("LIMIT");
  if (rg2d) {
    rg2d->SetInertia(kInertia);
    rg2d->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  }
  transAxe = transform()->Find("AxeCollider");
  // The blade carries the harmful tag only while held: SetupStick sets SPIKES and resetStick takes
  // it away.
  if (transAxe) transAxe->gameObject()->tag = "Untagged";
}

// The weapon is first placed in the hand as a trial, and every change to the holder fields, layers
// and tags waits until that trial succeeds. A chain part skips both trial and weld, so it only
// takes over the holder's data and returns true.
bool StickWeaponScript::SetupStick(Rigidbody2D* hand, Vector3 pos, const std::string& layerName, bool stateOfP,
                                   MovementScript* movementTemp, PickUpWeapon* pickUpTemp, SwapColorOnHit* swapTemp,
                                   bool isLeft) {
  if (!isNunchakeChil && hand) {
    Transform* t = transform();
    Transform* wasParent = t->parent();
    const Vector3 wasAt = t->position();
    const float wasAngle = t->angle();
    const Vector3 wasScale = t->localScale();
    t->SetPosition(pos);
    t->SetParent(hand->transform(), true);
    if (isDagger) {
      t->SetLocalAngle(isLeft ? 0.f : 180.f);
    } else if (isBaton) {
      t->SetLocalAngle(180);
      t->SetLocalScale(isLeft ? Vector3{-1, -1, 1} : Vector3{-1, 1, 1});
    } else {
      t->SetLocalAngle(-90);
    }
    // A hand lying on the floor would turn a long weapon down into (and through) it: no grip
    // until the hand is turned so that the weapon comes clear of the arena.
    if (rg2d && rg2d->OverlapsStaticAt(Vector2(t->position()), t->angle())) {
      // The parent goes back first, because the saved scale is local to it; the world position and
      // angle follow. Nothing else has changed yet, so the hand can simply try again.
      t->SetParent(wasParent, true);
      t->SetLocalScale(wasScale);
      t->SetPosition(wasAt);
      t->SetAngle(wasAngle);
      return false;
    }
    if (fixedJoint2D) {
      fixedJoint2D->SetEnabled(true);
      fixedJoint2D->SetConnectedBody(hand);
    }
  }
  // Reached only once the main part has its grip, so a refused pickup leaves the chain part
  // untouched too.
  if (isNunchake && stickChil)
    stickChil->SetupStick(hand, pos, layerName, stateOfP, movementTemp, pickUpTemp, swapTemp, isLeft);
  swapColorOnHit = swapTemp;
  ofPlayer = stateOfP;
  pickUp = pickUpTemp;
  movement = movementTemp;
  used = true;
  releaseLayers();  // a weapon taken while it still held switches (the chain part) starts afresh
  // Must be set before holdLayers, which looks up the owner's layer from this name.
  layerOfBoss = layerName;
  const int weaponLayer = ofPlayer ? wp_maskOfPlayer : wp_maskOfEnemy;
  if (weaponLayer >= 0) gameObject()->SetLayer(weaponLayer);
  holdLayers(weaponLayer);
  unIgnore = true;
  if (transAxe) {
    GameObject* blade = transAxe->gameObject();
    blade->tag = "SPIKES";
    const int bladeLayer = LayerMask::NameToLayer(ofPlayer ? "SAWofPLAYER" : "AXEofE");
    if (bladeLayer >= 0) blade->SetLayer(bladeLayer);
    // The blade never cuts its own holder, whatever the holder's limb layer.
    heldBlade_ = bladeLayer;
    if (heldBlade_ >= 0 && heldOwner_ >= 0) LayerSwitches::Hold(heldOwner_, heldBlade_);
  }
  return true;
}

void StickWeaponScript::resetStick() {
  if (used && !isNunchakeChil) ++session().weapons.drops;
  // The push comes first because pushHolder needs swapColorOnHit and movement, which are cleared
  // further down.
  if (pickUp) addFoce_(Position(this) - Vector2(pickUp->transform()->position()));
  PickUpWeapon* hand = pickUp;
  if (!isNunchakeChil) {
    used = false;
    if (fixedJoint2D) {
      fixedJoint2D->SetEnabled(false);
      fixedJoint2D->SetConnectedBody(nullptr);
      // The settings are written again while the joint is off, which also prepares a joint that
      // Update has just added.
      fixedJoint2D->SetFrequency(frequencyFj);
      fixedJoint2D->SetBreakForce(breakForce);
    }
    if (hand) hand->resetPickUp();
  }
  // Works from the stored layer numbers, not from layerOfBoss, so it gives back exactly what was
  // taken.
  releaseLayers();
  if (!isNunchakeChil) {
    gameObject()->SetLayer(0);
    transform()->SetParent(nullptr, true);
    swapColorOnHit = nullptr;
  }
  if (isNunchake && stickChil) {
    // The chain part goes free with the main part: off the weapon layer, switches released.
    StickWeaponScript* chain = stickChil;
    chain->used = false;
    chain->releaseLayers();
    chain->gameObject()->SetLayer(0);
    chain->layerOfBoss.clear();
    chain->pickUp = nullptr;
    chain->swapColorOnHit = nullptr;
    chain->movement = nullptr;
  }
  pickUp = nullptr;
  if (transAxe) {
    GameObject* blade = transAxe->gameObject();
    const int axe = LayerMask::NameToLayer("Axe");
    if (axe >= 0) blade->SetLayer(axe);
    blade->tag = "Untagged";
  }
  layerOfBoss.clear();
  movement = nullptr;
}

// Turns off contact between the weapon's layer and its owner's limbs, and between the weapon's
// layer and LIMIT if that layer exists. If either main layer is unknown nothing is held and
// heldOwner_ stays -1, which also keeps SetupStick from holding the blade switch.
void StickWeaponScript::holdLayers(int weaponLayer) {
  const int owner = LayerMask::NameToLayer(layerOfBoss);
  if (weaponLayer < 0 || owner < 0) return;
  heldLayer_ = weaponLayer;
  heldOwner_ = owner;
  LayerSwitches::Hold(owner, weaponLayer);
  if (MaskLimit >= 0) LayerSwitches::Hold(weaponLayer, MaskLimit);
}

// Mirrors the holds one for one, then sets the three numbers to -1. A second call therefore
// releases nothing, so a drop followed by OnDestroy does not give a switch back twice.
void StickWeaponScript::releaseLayers() {
  if (heldLayer_ >= 0) {
    LayerSwitches::Release(heldOwner_, heldLayer_);
    if (MaskLimit >= 0) LayerSwitches::Release(heldLayer_, MaskLimit);
  }
  if (heldBlade_ >= 0 && heldOwner_ >= 0) LayerSwitches::Release(heldOwner_, heldBlade_);
  heldLayer_ = heldOwner_ = heldBlade_ = -1;
}

// Needs both the limb and the movement: with either missing nobody is pushed, even when holder is
// false and movement would not be used.
void StickWeaponScript::pushHolder(Vector2 n, float handRatio, bool holder) {
  if (!swapColorOnHit || !movement) return;
  swapColorOnHit->add_force(n, handRatio);
  if (holder) movement->add_force(n);
}

// The weapon gets a push of fixed strength, while the holder gets the direction at its full
// length. With direction (3, 4) and power 100 the weapon gets (60, 80) and the holder (3, 4).
void StickWeaponScript::addFoce_(Vector2 direction) {
  const Vector2 n = direction.normalized();
  pushHolder(direction, 1, true);
  if (rg2d) rg2d->AddForce(n * power);
}

// Kicks the hand but not the body. For direction (3, 4) and power 100 the weapon gets (42, 56);
// the wind-up kick below differs only in its hand ratio, 0.2 instead of 0.4.
void StickWeaponScript::addFoce_Pistol(Vector2 direction) {
  pushHolder(direction, 0.4f, false);
  if (rg2d) rg2d->AddForce(direction.normalized() * power * 0.7f);
}

void StickWeaponScript::addFoce_Pistol_01(Vector2 direction) {
  pushHolder(direction, 0.2f, false);
  if (rg2d) rg2d->AddForce(direction.normalized() * power * 0.7f);
}

void StickWeaponScript::attack_Stick(Vector2 direction, Vector2 pos) {
  if (rg2d) rg2d->AddForceAtPosition(direction.normalized() * power, pos);
  attacked = true;
  StartCoroutine(clearAttacked());
}

// Each call raises the count, but only the first starts the coroutine; later ones are noticed by
// blockWindow at its next step.
void StickWeaponScript::resetBlockDame() {
  ++countBlockDame;
  if (blockdame) return;
  countBlockDameLate = countBlockDame;
  blockdame = true;
  StartCoroutine(blockWindow());
}

// The window closes at the first 0.25 s step that saw no new call. One call at 0 s closes it at
// 0.25 s; another at 0.1 s makes the counts 2 and 1 at that step, so it closes at 0.5 s.
Coroutine StickWeaponScript::blockWindow() {
  for (;;) {
    co_await WaitForSecondsRealtime{kBlockStepSeconds};
    if (countBlockDameLate == countBlockDame) break;
    countBlockDameLate = countBlockDame;
  }
  blockdame = false;
  countBlockDame = countBlockDameLate = 0;
}

Coroutine StickWeaponScript::clearAttacked() {
  co_await WaitForSecondsRealtime{kRestSeconds};
  attacked = false;
}

void StickWeaponScript::resetContactPlatform() {
  contactPlatform = true;
  StartCoroutine(clearContactPlatform());
}

void StickWeaponScript::resetContactWeapon() {
  contactWeapon = true;
  StartCoroutine(clearContactWeapon());
}

Coroutine StickWeaponScript::clearContactPlatform() {
  co_await WaitForSecondsRealtime{kRestSeconds};
  contactPlatform = false;
}

Coroutine StickWeaponScript::clearContactWeapon() {
  co_await WaitForSecondsRealtime{kRestSeconds};
  contactWeapon = false;
}

void StickWeaponScript::Update() {
  // Strictly later than the break: a weld broken in frame 100 is still left alone by an Update in
  // frame 100 and dropped in frame 101.
  const bool broke = weldBrokeFrame_ >= 0 && Time::frameCount() > weldBrokeFrame_;
  if (!isNunchakeChil && (broke || !fixedJoint2D)) {
    // The weld broke (the physics switched it off; a joint removed by other code is made
    // afresh): the weapon is dropped and the joint waits for the next pickup.
    weldBrokeFrame_ = -1;
    if (!fixedJoint2D) fixedJoint2D = gameObject()->AddComponent<FixedJoint2D>();
    if (used && Debug::Listening()) Debug::Log("drop: \"" + gameObject()->name + "\": its weld broke");
    resetStick();
  }
  // The chain part has no weld of its own to the hand, so it copies the main part's state every
  // frame.
  if (isNunchakeChil && stickParent) used = stickParent->used;
}

void StickWeaponScript::OnDestroy() {
  // The switches are global and outlive the scene: a weapon destroyed while held gives its back.
  releaseLayers();
  if (isNunchake && stickChil) stickChil->releaseLayers();
}

// Only notes the frame and leaves the drop to Update. Breaks of other joints are ignored by
// comparing against the weld itself.
void StickWeaponScript::OnJointBreak2D(Joint2D* joint) {
  if (!fixedJoint2D || joint != fixedJoint2D.get()) return;
  weldBrokeFrame_ = Time::frameCount();
  ++session().weapons.weldBreaks;
  if (!Debug::Listening()) return;
  char force[32];
  std::snprintf(force, sizeof force, "%.0f", joint->reactionForce().magnitude());
  Debug::Log("weld broke: \"" + gameObject()->name + "\" dropped under a force of " + force + " (breaks at " +
             std::to_string(static_cast<int>(breakForce)) + ")");
}

void StickWeaponScript::OnCollisionEnter2D(const Collision2D& collision) {
  if (!used) return;
  if (Tagged(collision, "platform")) {
    // The count is tested before contacts[0] is read. A platform touch ends here even during a
    // rest, so it never goes on to weaponClash.
    if (contactPlatform || attacked || collision.contactCount == 0) return;
    if (movement) movement->add_force_FixAI(Position(this) - collision.contacts[0].point);
    resetContactPlatform();
    return;
  }
  weaponClash(collision);
}

// Weapons that stay pressed together are pushed apart again once the 1 s rests have run out,
// without needing a new first touch.
void StickWeaponScript::OnCollisionStay2D(const Collision2D& collision) {
  if (used) weaponClash(collision);
}

// Pushes this weapon away from the first contact point, acting at that point so that it can also
// turn. The push sets attacked and contactWeapon, and either one blocks the next clash until its
// real-time second is over.
bool StickWeaponScript::weaponClash(const Collision2D& collision) {
  if (!Tagged(collision, "Weapon_Stick") || contactWeapon || attacked || collision.contactCount == 0) return false;
  const Vector2 at = collision.contacts[0].point;
  attack_Stick(Position(this) - at, at);
  resetContactWeapon();
  return true;
}

}  // namespace game
