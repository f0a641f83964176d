#include "game/fight/enemy_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/time.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(EnemyMovement, ENGINE_FIELD(EnemyMovement, movement), ENGINE_FIELD(EnemyMovement, rangeAttack));

namespace {

// Unit length; a zero vector (the target exactly on the centre) stays zero.
Vector3 Normalized(Vector3 v) {
  const float m = v.magnitude();
  return m > 1e-6f ? v / m : Vector3{};
}

}  // namespace

void EnemyMovement::Start() {
  if (callStart) return;
  pointCenter = transform()->Find("CenterPoint");
  if (!pointCenter) Debug::LogError("EnemyMovement on \"" + gameObject()->name + "\": no child \"CenterPoint\"");
  if (!movement) movement = GetComponent<MovementScript>();
  GameObject* player = GameObject::FindWithTag("Player");
  targetMovement = player ? player->GetComponent<HealthScript>() : nullptr;
  modeBoxer = session().boxer();
  transPlayer = nullptr;
  if (player) transPlayer = modeBoxer ? player->transform() : player->transform()->Find("FollowPoint");
  if (!transPlayer) Debug::LogError("EnemyMovement on \"" + gameObject()->name + "\": no player's fighter to chase");
  callStart = true;
}

void EnemyMovement::Steer() {
  if (!callStart) return;
  const Vector3 centre = pointCenter ? pointCenter->position() : transform()->position();
  if (targetMovement && !targetMovement->deathed && transPlayer && movement) {
    direction = Normalized(transPlayer->position() - centre);
    if (escaping()) {
      movement->setHV(escape_.x, escape_.y);
    } else if (switchDirec) {
      if (moveBackward) direction = direction * -1.f;
      if (move90) {
        if (std::fabs(direction.x) < std::fabs(direction.y)) direction.x = -direction.x;
        else direction.y = -direction.y;
      }
      movement->setHV(direction.x, direction.y);
    } else if (inRanger) {
      if (modeBoxer) switchDirection();
      else movement->setHV(-direction.x, -direction.y);
    } else {
      movement->setHV(direction.x, direction.y);
    }
  }
  if (transPlayer) distance = Vector3::Distance(centre, transPlayer->position());
  inRanger = distance <= rangeAttack;
  if (modeBoxer && movement) movement->inranger = inRanger;
  watchForStall();
  watchForWedge();
}

// Pinned under a body, lying on the floor with the target above (backing off or swerving
// pushes it into the floor), against a wall: whatever the cause, standing still while the
// fight runs is a stall. It climbs out the way a player would steer: up off its floor (toward
// the middle line, where gravity turns) and to one side, at its own speed, no kick.
void EnemyMovement::watchForWedge() {
  if (!movement || !movement->rigi2d) return;
  const double now = Time::timeAsDouble();
  const Vector2 at = movement->rigi2d->position();
  const bool fighting = session().ui.isJS && targetMovement && !targetMovement->deathed;
  if (!fighting || anchorAt_ < 0 || Vector2::Distance(at, anchor_) > kBodyLength) {
    escapes_ = 0;
    if (!fighting) escapeUntil_ = -1;
    anchor_ = at;
    anchorAt_ = now;
    return;
  }
  // A climb that did not free it goes straight on into the next try.
  if (escaping() || now - anchorAt_ < (escapes_ > 0 ? kEscapeSeconds : kWedgedSeconds)) return;
  anchor_ = at;
  anchorAt_ = now;
  // Toward the middle of the arena first; a second try in a row goes the other way.
  const float middle = at.x > 0 ? -1.f : 1.f;
  const float side = escapes_ % 2 == 0 ? middle : -middle;
  const float up = at.y < 0 ? 1.f : -1.f;
  escape_ = Vector2{side, up}.normalized();
  escapeUntil_ = now + kEscapeSeconds;
  ++escapes_;
  // Off the ground at once, as a player would jump, not from the crawl a knock left it at.
  movement->speedTemp = std::max(movement->speedTemp, movement->moveSpeed * kEscapeStartSpeed);
}

bool EnemyMovement::escaping() const { return escapeUntil_ > Time::timeAsDouble(); }

// Two ragdolls can lock legs just outside the range and push at each other for good. A chase
// that gets no closer for a while swerves out of it, as a bump into an ally would.
void EnemyMovement::watchForStall() {
  const double now = Time::timeAsDouble();  // game time: a paused battle does not stall
  const bool chasing = targetMovement && !targetMovement->deathed && !switchDirec && !inRanger;
  if (!chasing || bestDistance_ < 0 || distance < bestDistance_ - kStallProgress) {
    bestDistance_ = distance;
    bestAt_ = now;
    return;
  }
  if (now - bestAt_ < kStallSeconds) return;
  bestDistance_ = -1;
  switchDirection();
}

void EnemyMovement::switchDirection() {
  if (blockSwitch || switchDirec) return;
  switchDirec = true;
  StartCoroutine(swerve());
}

Coroutine EnemyMovement::swerve() {
  blockSwitch = true;
  moveBackward = true;
  move90 = false;
  co_await WaitForSecondsRealtime{kBackwardSeconds};
  moveBackward = false;
  move90 = true;
  co_await WaitForSecondsRealtime{kMirroredSeconds};
  moveBackward = move90 = switchDirec = false;
  co_await WaitForSecondsRealtime{kRestSeconds};
  blockSwitch = false;
}

// Hiding the fighter ends its swerve midway; without this it would swerve for good and
// never swerve again once shown.
void EnemyMovement::OnDisable() {
  bestDistance_ = -1;
  if (gameObject()->activeInHierarchy()) return;
  switchDirec = moveBackward = move90 = blockSwitch = false;
}

}  // namespace game
