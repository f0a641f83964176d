#include "game/fight/movement_script.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/steering_source.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(MovementScript, ENGINE_FIELD(MovementScript, rigi2d), ENGINE_FIELD(MovementScript, moveSpeed),
                 ENGINE_FIELD(MovementScript, gravity), ENGINE_FIELD(MovementScript, power),
                 ENGINE_FIELD(MovementScript, timeLockControl));

namespace {

bool IsTwoPlayerScene(const std::string& name) { return name == "2 Player" || name == "2PlayerBoxer"; }

// The marker sprite by the root's tag; empty when the fighter gets none.
std::string MarkerSpriteName(const std::string& tag, bool twoPlayers) {
  if (tag == "Player") return twoPlayers ? "jtzs_wj2" : "jtzs_wo";
  if (tag == "Enemy") return twoPlayers ? "jtzs_wj1" : "jtzs_di";
  return "";
}

// Velocity multiplied component-wise by the knock's unit direction.
Vector2 Scaled(Vector2 velocity, Vector2 n) { return {velocity.x * n.x, velocity.y * n.y}; }

}  // namespace

void MovementScript::setHV(float h_, float v_) {
  h = h_;
  v = v_;
}

void MovementScript::SetSteering(SteeringSource* source) { steering_ = source; }

void MovementScript::Start() {
  CreateMarker();
  // A pooled enemy's first Start comes mid-battle: one kept list, not one per limb.
  thread_local std::vector<Rigidbody2D*> bodies;
  bodies.clear();
  gameObject()->GetComponentsInChildren(bodies);
  rigi2dAll.clear();
  rigi2dAll.reserve(bodies.size());
  for (Rigidbody2D* body : bodies) rigi2dAll.push_back(body);
  enemyMovemet = GetComponent<EnemyMovement>();
  if (!steering_) steering_ = GetComponent<SteeringSource>();
  if (!rigi2d) Debug::LogError("MovementScript on \"" + gameObject()->name + "\": no main body (rigi2d) set");
  delayAddForce = false;
  checkGravity();
  inranger = false;
  speedRo = 1;
  if (session().boxer()) power += 200;
  speedVelocity = session().battle.speedVelocity == 0 ? 0.1f : session().battle.speedVelocity;
}

void MovementScript::CreateMarker() {
  const std::string sceneName = SceneManager::GetActiveScene().name;
  const bool twoPlayers = IsTwoPlayerScene(sceneName);
  const std::string sprite = MarkerSpriteName(gameObject()->tag, twoPlayers);
  if (sprite.empty()) {
    Debug::Log("现在激活场景的名字：" + sceneName);
    return;
  }
  if (twoPlayers) Debug::Log("双人模式");
  GameObject* marker = gameObject()->world().CreateGameObject("arrow", transform());
  auto* renderer = marker->AddComponent<SpriteRenderer>();
  renderer->sprite = Resources::Load<Sprite>(sprite);
  if (!renderer->sprite)
    Debug::LogError("MovementScript on \"" + gameObject()->name + "\": marker sprite \"" + sprite +
                    "\" not in the resources");
  marker->transform()->SetLocalPosition({0, 2.6f, 0});
  Vector3 s = marker->transform()->localScale();
  marker->transform()->SetLocalScale(s * 3);
  arrow = marker;
}

void MovementScript::Update() {
  // The source is usually made after this component, so its own Update would come too late.
  if (steering_ && steering_->isActiveAndEnabled()) steering_->SteerThisFrame();
  if (session().ui.isJS && arrow) arrow->SetActive(false);
  // Climbing out of a wedge steers through knocks: a fighter pinned under a body is knocked
  // by every touch of it and would never steer again.
  const bool escaping = Escaping();
  if ((isAdded && !escaping) || !rigi2d) return;
  Turn();
  if (speedTemp < moveSpeed) speedTemp += speedVelocity;
  if (escaping || (!inranger && !delayAddForce)) AddSteeringVelocity();
  FollowGravitySide();
}

void MovementScript::Turn() {
  angleTemp = std::atan2(v, h) * Mathf::Rad2Deg;
  // A frame without a fixed step has not applied the last turn yet: build on that target,
  // so the body turns at the stick's rate however frames and steps interleave.
  const bool stepped = Time::fixedTime() != turnFixedTime_;
  const float from = (stepped || !turnPending_) ? rigi2d->rotation() : turnTarget_;
  turnTarget_ = from + angleTemp * Time::deltaTime() * speedRo;
  turnPending_ = true;
  turnFixedTime_ = Time::fixedTime();
  rigi2d->MoveRotation(turnTarget_);
}

void MovementScript::AddSteeringVelocity() {
  Vector2 vel = rigi2d->velocity();
  if (std::fabs(vel.x) < moveSpeed) rigi2d->SetVelocity({vel.x + h * speedTemp, vel.y});
  vel = rigi2d->velocity();
  if (std::fabs(vel.y) < moveSpeed) rigi2d->SetVelocity({vel.x, vel.y + v * speedTemp});
  if (Escaping()) LiftLimbs();
}

// Climbing out, the whole body gets up, not the main body alone: limbs hooked under another
// fighter's or lying across a weapon would hold the main body back. Each limb is drawn toward
// the main body's way out, never faster than the fighter's own speed.
void MovementScript::LiftLimbs() {
  const Vector2 way{h * moveSpeed, v * moveSpeed};
  for (auto& limb : rigi2dAll) {
    if (!limb || limb.get() == rigi2d.get()) continue;
    const Vector2 lv = limb->velocity();
    limb->SetVelocity(lv + (way - lv) * kEscapeLimbPull);
  }
}

void MovementScript::FollowGravitySide() {
  const float y = rigi2d->position().y;
  if (y > 0 && !isUp) {
    isUp = true;
    SetGravity(-gravity);
  }
  if (y < 0 && isUp) {
    isUp = false;
    SetGravity(gravity);
  }
}

void MovementScript::checkGravity() {
  if (!rigi2d) return;
  isUp = rigi2d->position().y > 0;
  SetGravity(isUp ? -gravity : gravity);
}

void MovementScript::SetGravity(float g) {
  for (auto& body : rigi2dAll)
    if (body) body->SetGravityScale(g);
}

bool MovementScript::Escaping() const { return enemyMovemet && enemyMovemet->escaping(); }

void MovementScript::add_force(Vector2 direction) {
  if (!delayAddForce && rigi2d) {
    ++countAdd;
    delayAddForce = true;
    const Vector2 n = direction.normalized();
    if (!Escaping()) {  // the way out of a wedge keeps its speed
      rigi2d->SetVelocity(Scaled(rigi2d->velocity(), n));
      speedTemp = 0;
    }
    rigi2d->AddForce(n * power * session().battle.rangerMoveScript);
    StartCoroutine(PushCooldown());
  }
  if (!isAdded) {
    isAdded = true;
    countAddLate = countAdd;
    lockStep_ = StartCoroutine(LockStep());
  }
}

Coroutine MovementScript::PushCooldown() {
  co_await WaitForSecondsRealtime{0.2f};
  co_await WaitForEndOfFrame{};
  delayAddForce = false;
}

Coroutine MovementScript::LockStep() {
  for (;;) {
    co_await WaitForSeconds{timeLockControl};
    if (countAddLate == countAdd) break;
    countAddLate = countAdd;
  }
  checkGravity();
  isAdded = false;
  countAdd = countAddLate = 0;
  lockStep_ = 0;
}

void MovementScript::add_force_FixAI(Vector2 direction) {
  // A fighter climbing out of a wedge keeps its way out: a weapon scraping the floor or an
  // ally's bump would stop it dead each time.
  if (Escaping()) return;
  if (!addForceFixAI && rigi2d) {
    const Vector2 n = direction.normalized();
    rigi2d->SetVelocity(Scaled(rigi2d->velocity(), n));
    speedTemp = 0;
    rigi2d->AddForce(n * power / 2 * session().battle.rangerMoveScript);
    StartCoroutine(AllyPushCooldown());
    addForceFixAI = true;
  }
  if (enemyMovemet) enemyMovemet->switchDirection();
}

Coroutine MovementScript::AllyPushCooldown() {
  co_await WaitForSecondsRealtime{0.5f};
  addForceFixAI = false;
}

void MovementScript::revivePlayer() {
  // The revive starts the lock afresh: a lock step still waiting from before the death
  // would otherwise end the next lock early.
  if (lockStep_) StopCoroutine(lockStep_);
  lockStep_ = 0;
  delayAddForce = false;
  checkGravity();
  speedTemp = 0;
  addForceFixAI = false;
  isAdded = false;
  speedRo = 1;
  countAdd = countAddLate = 0;
}

}  // namespace game
