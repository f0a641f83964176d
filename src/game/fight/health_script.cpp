/*
 * Keeps a fighter's damage and turns it into a tint, a bar value and finally a death. A blow
 * enters through changeHealth, which updates the overlays and then lets checkHealth decide on
 * death. The joints and limbs gathered at startup are what an enemy's collapse takes apart and
 * what the player's revive switches back on. Both run as coroutines, and inRevive shuts out damage
 * while the revive holds the fighter in place.
 */
#include "game/fight/health_script.h"

#include <algorithm>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "game/fight/auto_check_out.h"
#include "game/fight/fight_events.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(HealthScript, ENGINE_FIELD(HealthScript, health), ENGINE_FIELD(HealthScript, dame),
                 ENGINE_FIELD(HealthScript, SPR_S_C), ENGINE_FIELD(HealthScript, endlessMode));

namespace {
constexpr float kCollapseDelayCampaign = 4.f;  // game seconds before a dead enemy is removed
constexpr float kCollapseDelayEndless = 2.f;
// Longer than the root's 2 s, which works because the limbs are unparented before the root goes.
constexpr float kLimbDelayEndless = 3.f;
const Vector3 kCentreOnRoot{0, -2.71f, 0};
}  // namespace

SetupScript* HealthScript::setupScript() const { return GetComponent<SetupScript>(); }

void HealthScript::Awake() {
  deathed = false;
  // The lists are emptied first so that they hold each part once.
  fixedJoint2D.clear();
  hingeJoint2D.clear();
  swapColorOnHits.clear();
  for (auto* j : GetComponentsInChildren<FixedJoint2D>(true)) fixedJoint2D.emplace_back(j);
  for (auto* j : GetComponentsInChildren<HingeJoint2D>(true)) hingeJoint2D.emplace_back(j);
  for (auto* s : GetComponentsInChildren<SwapColorOnHit>(true)) swapColorOnHits.emplace_back(s);
  movement = GetComponent<MovementScript>();
  if (SetupScript* setup = setupScript()) colorDame = Color32::From(setup->colorHit);
}

void HealthScript::Start() {
  // Again now that every limb is awake: the limb tuning adds the knees' hinges after this
  // root's Awake, and a collapse that missed them left the legs hinged in pairs.
  hingeJoint2D.clear();
  for (auto* j : GetComponentsInChildren<HingeJoint2D>(true)) hingeJoint2D.emplace_back(j);
  bloodStrip = nullptr;
  if (CompareTag("Player")) bloodStrip = GameObject::FindWithTag("PlayerBlood");
  else if (CompareTag("Enemy")) bloodStrip = GameObject::FindWithTag("EnemyBlood");
  SetupScript* setup = setupScript();
  // The bar is chosen by tag but isPlayer by the setup's body layer, so the two must agree on a
  // prefab. Without a setup the fighter counts as an enemy.
  isPlayer = setup && setup->nameLayer_body == "Player";
  const char* centreName = isPlayer ? "FollowPoint" : "CenterPoint";
  centerTrans = transform()->Find(centreName);
  autoCheckOut = centerTrans ? centerTrans->GetComponent<AutoCheckOut>() : nullptr;
  if (!centerTrans) MissingPart(std::string("child \"") + centreName + "\" (the centre point)");
  else if (!autoCheckOut) MissingPart(std::string("AutoCheckOut on \"") + centreName + "\"");
  if (setup) colorDame = Color32::From(setup->colorHit);
  // Alpha 0 keeps the overlays invisible until the first damage.
  colorDame.a = 0;
  for (auto& overlay : SPR_S_C) {
    if (!overlay) continue;
    overlay->color = colorDame.ToColor();
    overlay->sortingOrder = 3;
  }
  headTrans = transform()->Find("HeadPlayer");
  if (!headTrans) MissingPart("child \"HeadPlayer\" (the head)");
}

// The fighter still fights without it; what needs it (the camera's target, the collapse onto
// the head, the revive's pin) is skipped.
void HealthScript::MissingPart(const std::string& what) const {
  Debug::LogError("HealthScript on \"" + gameObject()->name + "\": no " + what);
}

void HealthScript::Update() {
  if (inRevive) {
    // Repeated on each update, because physics would otherwise carry the pinned fighter away.
    transform()->SetPosition(posHead);
    if (headTrans) headTrans->SetLocalPosition({0, 0, 0});
  }
  // The bar is polled rather than notified, so a change to dame from anywhere shows up by itself.
  if (bloodStrip)
    if (auto* bar = bloodStrip->GetComponent<Slider>()) bar->SetValue(barFraction());
}

float HealthScript::barFraction() const {
  // The casts avoid integer division: health 3 with damage 1 gives about 0.67, not 0.
  return health > 0 ? static_cast<float>(health - dame) / static_cast<float>(health) : 0.f;
}

void HealthScript::changeHealth(int value) {
  // Pinned for the revive, the fighter is out of the fight: blows landing then would bring it
  // back with its health already spent.
  if (inRevive) return;
  Debug::Log("改变生命值");
  dame += value;
  // Whole percent first, then the share of 255, both truncated (health 3: 84, 168, 255).
  const int percent = health > 0 ? std::max(0, dame) * 100 / health : 100;
  // The cap matters when a blow overshoots: damage 4 of 3 gives 133 percent and 339, which would
  // wrap to 83 in eight bits and make the tint fainter.
  colorDame.a = static_cast<uint8_t>(std::min(255, percent * 255 / 100));
  changeColorWithPerDame();
  checkHealth();
}

void HealthScript::changeColorWithPerDame() {
  for (auto& overlay : SPR_S_C)
    if (overlay) overlay->color = colorDame.ToColor();
}

void HealthScript::checkHealth() {
  if (Debug::Listening()) Debug::Log("dame:" + std::to_string(dame) + "  health:" + std::to_string(health));
  // Overshooting counts as well as an exact hit, and further blows on a dead fighter end at
  // death()'s own guard. With health 0 even undamaged fighters die here.
  if (dame >= health) {
    death();
    if (Debug::Listening()) Debug::Log("death____________");
  }
}

// Clears the damage but not deathed, so healing alone does not bring a dead fighter back; the
// revive clears that flag later.
void HealthScript::resetDame() {
  dame = 0;
  colorDame.a = 0;
  changeColorWithPerDame();
  checkHealth();
}

// Health 3 with damage 1 gives 200 / 3 = 66. An overshoot gives a negative result, such as -33 for
// damage 4.
int HealthScript::perHealthLeft() const {
  // A fighter set up with no health has nothing left, rather than a division by zero.
  return health > 0 ? (health - dame) * 100 / health : 0;
}

void HealthScript::death() {
  if (deathed) return;
  Debug::Log("死了");
  // Listeners run while deathed is still false; those of FighterOut, further down, already see it
  // true.
  EventChannel<FighterDied>::Raise({this, isPlayer});
  if (movement) movement->SetEnabled(false);
  if (isPlayer) {
    Debug::Log("isPlayer");
    // A player who dies after the battle is won does not lose it: no game over is started.
    if (!session().battle.win) {
      session().battle.lose = true;
      StartCoroutine(delayGameover());
    }
  } else {
    Debug::Log("不是isPlayer");
    if (endlessMode) {
      StartCoroutine(delay_getEnemy());
      // The destruction is delayed because the coroutines of this component must still run on the
      // object.
      Destroy(gameObject(), kCollapseDelayEndless);
    } else {
      EventChannel<EnemyKilled>::Raise({this, transform()->position()});
      Destroy(gameObject(), kCollapseDelayCampaign);
    }
    // Only enemies fall apart; this path leaves the player's joints and limbs in place.
    StartCoroutine(_delay());
  }
  deathed = true;
  if (centerTrans) EventChannel<FighterOut>::Raise({this, centerTrans->GetInstanceID()});
}

// Takes the enemy apart in steps, one frame's end after another: ring, burst, fixed joints,
// hinges, and last the limbs themselves.
Coroutine HealthScript::_delay() {
  if (autoCheckOut) autoCheckOut->_findParentHead();
  co_await WaitForEndOfFrame{};
  // The root's position stands in for a missing centre point.
  const Vector3 centre = centerTrans ? centerTrans->position() : transform()->position();
  EventChannel<DeathRingDue>::Raise({centre});
  co_await WaitForEndOfFrame{};
  // Read again because the body may have moved since the ring; the earlier centre is the fallback.
  EventChannel<DeathBurstDue>::Raise({centerTrans ? centerTrans->position() : centre});
  co_await WaitForEndOfFrame{};
  for (auto& j : fixedJoint2D)
    if (j) j->SetEnabled(false);
  co_await WaitForEndOfFrame{};
  for (auto& j : hingeJoint2D)
    if (j) j->SetEnabled(false);
  co_await WaitForEndOfFrame{};
  const float t = endlessMode ? kLimbDelayEndless : kCollapseDelayCampaign;
  for (auto& limb : swapColorOnHits) {
    if (!limb) continue;
    limb->add_froceOnDeath();
    // Destroying the root takes its children along, so the limb must leave the hierarchy to last
    // for its own delay t.
    limb->transform()->SetParent(nullptr);
    limb->SetEnabled(false);
    limb->BlockDame_Death();
    limb->Destroythisgo(t);
  }
}

// Defeat is announced at once and the loss one second later, in real time, so slow motion does not
// stretch the gap.
Coroutine HealthScript::delayGameover() {
  EventChannel<PlayerDefeated>::Raise({this});
  co_await WaitForSecondsRealtime{1.f};
  EventChannel<PlayerLost>::Raise({this});
}

Coroutine HealthScript::delay_getEnemy() {
  // This wait has to end before the object is destroyed after 2 game seconds, which holds unless
  // game time runs at twice real time or faster.
  co_await WaitForSecondsRealtime{1.f};
  EventChannel<EndlessEnemyGone>::Raise({this});
}

void HealthScript::RevivePlayer() { StartCoroutine(delay_revivePlayer()); }

// The switch is the physics engine's and outlives the scene: a revive cut short (the scene
// replaced while the fighter is pinned) must not leave the next battle's limbs passing
// through each other.
void HealthScript::OnDestroy() {
  if (inRevive) SetSelfCollisions(true);
}

void HealthScript::SetSelfCollisions(bool on) {
  const int layer = LayerMask::NameToLayer("Player1");
  // The engine call takes "ignore", the opposite of on.
  if (layer >= 0) Physics2D::IgnoreLayerCollision(layer, layer, !on);
}

// Pins the fighter at the origin, heals and rejoins it, lets the limbs settle, then hands it back
// to the fight. deathed stays true during the pin, so the check inside resetDame cannot start
// another death.
Coroutine HealthScript::delay_revivePlayer() {
  co_await WaitForSecondsRealtime{0.5f};
  EventChannel<FighterReviving>::Raise({this});
  inRevive = true;
  posHead = {0, 0, 0};
  transform()->SetPosition(posHead);
  if (headTrans) headTrans->SetLocalPosition({0, 0, 0});
  if (autoCheckOut) autoCheckOut->findParentPlayer();
  // Off before the joints come back, so that overlapping limbs do not block each other while being
  // drawn together.
  SetSelfCollisions(false);
  resetDame();
  for (auto& j : hingeJoint2D)
    if (j) j->SetEnabled(true);
  for (auto& j : fixedJoint2D)
    if (j) j->SetEnabled(true);
  // Saved by limb index, so swapColorOnHits must keep its order and size until the values are
  // restored after the wait.
  valueInertia.assign(swapColorOnHits.size(), 0.f);
  for (size_t i = 0; i < swapColorOnHits.size(); ++i) {
    SwapColorOnHit* limb = swapColorOnHits[i];
    if (!limb || !limb->rg2d) continue;
    limb->rg2d->SetVelocity({0, 0});
    valueInertia[i] = limb->rg2d->inertia();
    // A temporary value for the time of the pin; the limb's own inertia returns at the end.
    limb->rg2d->SetInertia(1);
  }
  co_await WaitForSecondsRealtime{0.25f};
  // Together with the wait before it, the pin lasts 6.25 s of real time.
  co_await WaitForSecondsRealtime{6.f};
  SetSelfCollisions(true);
  deathed = false;
  for (size_t i = 0; i < swapColorOnHits.size(); ++i) {
    SwapColorOnHit* limb = swapColorOnHits[i];
    if (!limb) continue;
    limb->SetEnabled(true);
    limb->revivePlayer();
    if (limb->rg2d) limb->rg2d->SetInertia(valueInertia[i]);
  }
  // Cleared only after the limbs are restored, so no blow counts against a half-restored fighter.
  inRevive = false;
  EventChannel<FighterRevived>::Raise({this});
  // Movement returns last, after the listeners of FighterRevived have run.
  if (movement) {
    movement->revivePlayer();
    movement->SetEnabled(true);
  }
}

}  // namespace game
