/*
 * Sets up one limb of a fighter and passes its messages on: Awake collects the limb's components
 * and derives its role, side and tags, Start takes the colours, and later calls go to damage_ for
 * health and to feedback_ for flashes, knocks and swings. The flags blockdame, shield and death
 * are shared with the contact handlers, and blockdame makes a limb ignore new collisions. Each
 * change of blockdame here is followed by refreshStays, which decides whether trigger stays are
 * heard at all.
 */
#include "game/fight/swap_color_on_hit.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/coroutine.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/fight/health_script.h"
#include "game/fight/limb_tuning.h"
#include "game/fight/movement_script.h"
#include "game/fight/pick_up_weapon.h"
#include "game/fight/setup_script.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(SwapColorOnHit, ENGINE_FIELD(SwapColorOnHit, nameTag), ENGINE_FIELD(SwapColorOnHit, nameTagAttack),
                 ENGINE_FIELD(SwapColorOnHit, goTrigger), ENGINE_FIELD(SwapColorOnHit, isLeg),
                 ENGINE_FIELD(SwapColorOnHit, LegLess), ENGINE_FIELD(SwapColorOnHit, directionLate),
                 ENGINE_FIELD(SwapColorOnHit, isColorLocal), ENGINE_FIELD(SwapColorOnHit, ColorLocal),
                 ENGINE_FIELD(SwapColorOnHit, modeBoxer_Fix));

namespace {
constexpr float kBlockWindowSeconds = 0.25f;  // real time
}  // namespace

// ---- creation and start ----

void SwapColorOnHit::Awake() {
  ratioAddForceHit = 0.6f;
  ratioAddForceDame = 7;

  healthScript = GetComponentInParent<HealthScript>();
  setup = GetComponentInParent<SetupScript>();
  movement = GetComponentInParent<MovementScript>();
  // Emptied first, so that a repeated Awake does not list the same renderers twice.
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
    else gameObject()->SetLayer(layer);
    timedelay = setup->timedelay;
  }
  tagName = side;

  // The hit role wins when both names are set. A hit limb of side "Player" gets tagHit
  // "EnemyAttack", the tag of the blows that count against it; an attack limb joins side and role
  // into its tag. With neither name the object keeps its scene tag and isHit stays false.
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
  // Has to come after the tag and the isHead, isBody and isHand flags are derived, because it
  // overwrites the nameTag they are read from.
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
  bolbox = session().boxer();

  LimbTuning::OnCreate(*this);

  // Runs between the two tuning hooks: the halving applies to the power OnCreate left (10 becomes
  // 5), and OnCreateLate sees the final ratios. Moving a hook across this block changes which
  // value wins.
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
  // A dead fighter's block has no time limit, so it must survive hiding and showing.
  if (!blockdame_death) blockdame = false;
  shield = false;
  feedback_.EndCooldowns();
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
  // A head is drawn one order above the limb's base: 0 becomes 1, or 1 becomes 2 with a local
  // colour.
  if (isHead) orderLayerNormal += 1;
  if (setup) {
    colorHit = setup->colorHit;
    colorHitA = setup->coloHitA;
  }
  feedback_.Paint(colorNormal, orderLayerNormal);
  modeBoxer = session().boxer();
  callStart = true;
  refreshStays();
}

void SwapColorOnHit::FixedUpdate() { refreshStays(); }

void SwapColorOnHit::offCalls() { callStart = false; }

// ---- block window ----

void SwapColorOnHit::BlockDame_() {
  // A second call does not extend the window: one made 0.1 s after the first still sees it close
  // at 0.25 s.
  if (blockdame) return;
  blockdame = true;
  refreshStays();
  StartCoroutine(closeBlockWindow());
}

Coroutine SwapColorOnHit::closeBlockWindow() {
  co_await WaitForSecondsRealtime{kBlockWindowSeconds};
  // Death may have come during the wait; the flag keeps this older timer from ending the permanent
  // block.
  if (!blockdame_death) blockdame = false;
  refreshStays();
}

void SwapColorOnHit::BlockDame_Death() {
  blockdame_death = true;
  blockdame = true;
  refreshStays();
}

// The only place here, apart from Awake, that lifts the death block; blockdame_death must go too,
// or the next BlockDame_ would never close.
void SwapColorOnHit::revivePlayer() {
  blockdame = false;
  death = false;
  blockdame_death = false;
  shield = false;
  refreshStays();
}

void SwapColorOnHit::Destroythisgo(float seconds) { Destroy(gameObject(), seconds); }

// ---- delegation ----

void SwapColorOnHit::changeHealth(int value) { damage_.Slowed(value); }
void SwapColorOnHit::changeHealthNotSlow(int value) { damage_.Plain(value); }
void SwapColorOnHit::changeColorOnHit() { feedback_.Flash(); }
void SwapColorOnHit::add_force(Vector2 direction, float ratio) { feedback_.Knock(direction, ratio); }
void SwapColorOnHit::add_froce_fixStay(Vector2 direction, float ratio) { feedback_.Push(direction, ratio); }
void SwapColorOnHit::add_forceFix_Leg(Vector2 n, float r) { feedback_.PushLowerSegment(n, r); }
void SwapColorOnHit::add_froceOnDeath() { feedback_.DeathFling(); }
void SwapColorOnHit::addForce_Attack(Vector2 direction) { feedback_.Swing(direction); }
void SwapColorOnHit::OnTriggerEnter2D(Collider2D* other) { feedback_.TrySwing(other); }

void SwapColorOnHit::OnTriggerStay2D(Collider2D* other) {
  feedback_.TrySwing(other);
  feedback_.HoldingPush(other);
}

// A swing needs an attack limb with autoAttack on, no block and no swing cooldown; a push needs a
// picked weapon outside boxer mode. Either one is enough, so a blocked limb that holds a weapon
// still hears stays. A new early return in TrySwing or HoldingPush that lasts a while belongs here
// as well.
void SwapColorOnHit::refreshStays() {
  // The early returns of TrySwing and HoldingPush, the parts that hold for a while.
  const bool canSwing = autoAttack && !isHit && !blockdame && !feedback_.swingResting();
  const bool canPush = !bolbox && pickUp && pickUp->picked && !feedback_.pushResting();
  ListenToStays(canSwing || canPush);
}

}  // namespace game
