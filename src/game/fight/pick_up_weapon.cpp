/*
 * Lets a fighter's hand grip a loose weapon it touches and frees the hand again later. Collision
 * callbacks lead to tryPickUp, which hands the weapon the hand's body, layer, side and movement
 * through SetupStick, then shows the grip trigger briefly. The hand counts as full while picked is
 * set, and that flag outlasts the weapon: both _freeWeapon and the parent check in LateUpdate end
 * in release, which clears it after a delay. Start must have run before a grip, since it gathers
 * what SetupStick is given.
 */
#include "game/fight/pick_up_weapon.h"

#include "engine/core/component_registry.h"
#include "engine/core/coroutine.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/resources.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/fight/stick_weapon_script.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(PickUpWeapon, ENGINE_FIELD(PickUpWeapon, pointWeapon), ENGINE_FIELD(PickUpWeapon, isLeft));

namespace {

constexpr float kReleaseSeconds = 2;     // real time
constexpr float kTriggerSeconds = 0.5f;  // real time

}  // namespace

void PickUpWeapon::Start() {
  Instance = this;
  rg2d = GetComponent<Rigidbody2D>();
  picked = false;
  const std::string& name = gameObject()->name;
  SetupScript* setup = GetComponentInParent<SetupScript>();
  movement = GetComponentInParent<MovementScript>();
  health = GetComponentInParent<HealthScript>();
  swapColor = GetComponent<SwapColorOnHit>();
  if (setup) {
    layerName = setup->fix_nameOfLayer;
    ofPlayer = setup->nameLayer_body == "Player";
  } else {
    Debug::LogError("PickUpWeapon on \"" + name + "\": no SetupScript on the fighter above it");
  }
  if (!movement) Debug::LogError("PickUpWeapon on \"" + name + "\": no MovementScript on the fighter above it");
  if (!health) Debug::LogError("PickUpWeapon on \"" + name + "\": no HealthScript on the fighter above it");
  if (!pointWeapon) {
    Debug::LogError("PickUpWeapon on \"" + name + "\": no grip point (pointWeapon); the hand grips at its centre");
    // makeTrigger and tryPickUp read pointWeapon unchecked, so this fallback has to come before
    // both.
    pointWeapon = transform();
  }
  // The trigger is still missing here if Awake had no grip point or the resource failed to load.
  if (!triggerFixWeapon) makeTrigger();
  else triggerFixWeapon->tag = gameObject()->tag;  // the limb's tag is set by now (SwapColorOnHit)
  started_ = true;
}

// The grip trigger is made with the fighter, so that a pooled enemy's first Start (mid-battle)
// builds nothing; it sits at the grip point, a child of the hand, hidden until check_().
void PickUpWeapon::Awake() {
  if (pointWeapon) makeTrigger();
}

void PickUpWeapon::makeTrigger() {
  if (GameObject* prefab = Resources::LoadPrefab("TriggerFixWeapon")) {
    GameObject* copy = Instantiate(prefab, pointWeapon->position(), pointWeapon->angle(), transform());
    copy->tag = gameObject()->tag;
    copy->SetActive(false);
    triggerFixWeapon = copy;
  } else {
    Debug::LogError("PickUpWeapon on \"" + gameObject()->name +
                    "\": the resource \"TriggerFixWeapon\" cannot be loaded");
  }
}

void PickUpWeapon::OnCollisionEnter2D(const Collision2D& collision) { tryPickUp(collision); }
void PickUpWeapon::OnCollisionStay2D(const Collision2D& collision) { tryPickUp(collision); }

void PickUpWeapon::tryPickUp(const Collision2D& collision) {
  // Contacts can arrive before Start, when the body, layer and side are still unset.
  if (!started_ || picked || (health && health->deathed)) return;
  GameObject* other = collision.gameObject;
  if (!other || !other->CompareTag("Weapon_Stick")) return;
  StickWeaponScript* weapon = other->GetComponent<StickWeaponScript>();
  if (!weapon || weapon->used) return;
  // Touching the child piece grips the whole weapon through its parent, so used is tested again on
  // the parent, which may already be held.
  if (weapon->isNunchakeChil) weapon = weapon->stickParent;
  if (!weapon || weapon->used) return;
  // On refusal picked stays false, so a lasting contact tries again through OnCollisionStay2D.
  if (!weapon->SetupStick(rg2d, pointWeapon->position(), layerName, ofPlayer, movement, this, swapColor, isLeft))
    return;  // the hand is turned into the floor: it grips once the weapon would come clear
  stickWeapon = weapon;
  picked = true;
  if (swapColor) swapColor->refreshStays();  // a holding hand pushes off what it touches
  ++session().weapons.pickups;
  if (Debug::Listening()) Debug::Log("pickup: \"" + weapon->gameObject()->name + "\" by " + gameObject()->name);
  check_();
}

void PickUpWeapon::_freeWeapon() {
  if (!stickWeapon) return;
  if (stickWeapon->used && Debug::Listening())
    Debug::Log("drop: \"" + stickWeapon->gameObject()->name + "\": its holder is down");
  stickWeapon->resetStick();
  resetPickUp();
}

void PickUpWeapon::resetPickUp() {
  // picked stays true during the wait, so the hand can't grip anything, not even the weapon just
  // dropped, until release ends.
  if (picked) StartCoroutine(release());
}

Coroutine PickUpWeapon::release() {
  // Real seconds, so slowed or paused game time doesn't lengthen the wait.
  co_await WaitForSecondsRealtime{kReleaseSeconds};
  picked = false;
  stickWeapon = nullptr;
  // Lets LateUpdate watch over the next weapon.
  delayOff = false;
  if (swapColor) swapColor->refreshStays();
}

void PickUpWeapon::check_() {
  if (!triggerFixWeapon) return;
  triggerFixWeapon->SetActive(true);
  StartCoroutine(hideTrigger());
}

Coroutine PickUpWeapon::hideTrigger() {
  co_await WaitForSecondsRealtime{kTriggerSeconds};
  // The trigger may have been destroyed with its hand's objects during the wait.
  if (triggerFixWeapon) triggerFixWeapon->SetActive(false);
}

// The weapon left the hand by some other path (or was destroyed): free the hand in 2 s.
void PickUpWeapon::LateUpdate() {
  if (!picked || delayOff) return;
  // A held weapon is a direct child of the hand, so any other parent means it has gone.
  if (stickWeapon && stickWeapon->transform()->parent() == transform()) return;
  // Without this flag every frame of the wait would start another release.
  delayOff = true;
  StartCoroutine(release());
}

}  // namespace game
