// One fixed step: transforms into bodies, simulate, poses back into transforms, breaks, messages.
#include <algorithm>
#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

constexpr float kPoseTolerance = 1e-5f;

// Sets a transform's world pose through its local values, keeping its local z.
void WritePose(Transform* t, Vector2 position, float degrees) {
  const float z = t->localPosition().z;
  if (Transform* p = t->parent()) {
    const Vector2 local = p->InverseTransformPoint(position);
    t->SetLocalPosition({local.x, local.y, z});
    t->SetLocalAngle(degrees - p->angle());
  } else {
    t->SetLocalPosition({position.x, position.y, z});
    t->SetLocalAngle(degrees);
  }
}

}  // namespace

void PhysicsWorld::FixedStep(float seconds) {
  if (!(seconds > 0)) return;  // Step(0) would still collide and report contacts
  const PhysicsSettings& settings = Settings();
  inFixedStep_ = true;
  invStep_ = 1 / seconds;
  world_.SetGravity(ToB2(settings.gravity));
  if (orderDirty_) SortBodies();
  SyncFromTransforms();
  BuildPendingJoints();
  ApplyMoveRotations(seconds);
  begun_.clear();
  inStep_ = true;
  world_.Step(seconds, settings.velocityIterations, settings.positionIterations);
  inStep_ = false;
  std::sort(begun_.begin(), begun_.end());
  UndoMoveRotations();
  if (orderDirty_) SortBodies();
  WriteBack();
  CheckBreaks();
  DeliverQueue();
  GatherStays();
  for (size_t i = 0; i < stays_.size(); ++i) Deliver(stays_[i]);
  stays_.clear();
  DeliverQueue();
  inFixedStep_ = false;
}

// Bodies whose transform (or an ancestor) was changed by game code since physics last wrote
// it are teleported there; colliders on children follow their objects.
void PhysicsWorld::SyncFromTransforms() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyState* b = bodies_[i];
    if (!b->body->IsEnabled()) continue;
    Transform* t = b->transform;
    const uint32_t own = t->changeStamp(), anc = AncestorStamp(t);
    if (own != b->ownStamp || anc != b->ancestorStamp || b->forceCheck) {
      b->ownStamp = own;
      b->ancestorStamp = anc;
      b->forceCheck = false;
      const Vector2 p = Vector2(t->position());
      const float a = t->angle();
      if (!Near(p.x, b->writtenPosition.x, kPoseTolerance) || !Near(p.y, b->writtenPosition.y, kPoseTolerance) ||
          !Near(a, b->writtenAngle, kPoseTolerance))
        Teleport(b, p, a);
      if (const Vector3 s = t->lossyScale(); !(s == b->scale)) {
        b->scale = s;
        std::vector<Collider2D*> colliders = b->colliders;
        for (Collider2D* c : colliders) {
          DestroyFixture(c);
          CreateFixture(c);
        }
      }
    }
    if (b->hasChildColliders) SyncChildColliders(b);
  }
}

void PhysicsWorld::SyncChildColliders(BodyState* b) {
  std::vector<Collider2D*> moved;
  for (Collider2D* c : b->colliders) {
    Transform* ct = c->transform();
    if (ct == b->transform) continue;
    ColliderState* s = c->state_.get();
    const uint32_t stamp = ChainStamp(ct, b->transform);
    if (stamp == s->chainStamp) continue;
    s->chainStamp = stamp;
    const Transform* ht = b->transform;
    const Vector2 center = Rotate(ct->TransformPoint(c->shape().offset) - Vector2(ht->position()), -ht->angle());
    const float angle = ct->angle() - ht->angle();
    if (!Near(center.x, s->center.x, kPoseTolerance) || !Near(center.y, s->center.y, kPoseTolerance) ||
        !Near(angle, s->angle, kPoseTolerance) || !(ct->lossyScale() == s->scale))
      moved.push_back(c);
  }
  for (Collider2D* c : moved) {
    DestroyFixture(c);
    CreateFixture(c);
  }
}

// Parents first, so that a child body's pose overwrites what it inherited.
void PhysicsWorld::WriteBack() {
  for (BodyState* b : bodies_) {
    if (!b->rigidbody || !b->body->IsEnabled() || b->body->GetType() == b2_staticBody) continue;
    Transform* t = b->transform;
    const uint32_t anc = AncestorStamp(t);
    if (!b->body->IsAwake() && anc == b->ancestorStamp) continue;
    const Vector2 p = FromB2(b->body->GetPosition());
    const float degrees = b->body->GetAngle() * Mathf::Rad2Deg;
    WritePose(t, p, degrees);
    b->writtenPosition = p;
    b->writtenAngle = degrees;
    b->ownStamp = t->changeStamp();
    b->ancestorStamp = anc;
  }
}

void PhysicsWorld::ApplyMoveRotations(float seconds) {
  for (BodyState* b : bodies_) {
    if (!b->hasMoveRotation) continue;
    b->hasMoveRotation = false;
    if (!b->body->IsEnabled() || b->body->GetType() == b2_staticBody) continue;
    b->savedAngularVelocity = b->body->GetAngularVelocity();
    b->savedAngularDamping = b->body->GetAngularDamping();
    b->body->SetAngularDamping(0);
    b->body->SetAngularVelocity((b->moveRotationTarget - b->body->GetAngle()) / seconds);
    b->body->SetAwake(true);
    moved_.push_back(b);
  }
}

void PhysicsWorld::UndoMoveRotations() {
  for (BodyState* b : moved_) {
    b->body->SetAngularVelocity(b->savedAngularVelocity);
    b->body->SetAngularDamping(b->savedAngularDamping);
  }
  moved_.clear();
}

void PhysicsWorld::CheckBreaks() {
  std::vector<Joint2D*> broken;
  for (Joint2D* j : joints_) {
    b2Joint* joint = j->state_->joint;
    if (!joint || (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_))) continue;
    const float force = joint->GetReactionForce(invStep_).Length();
    const float torque = std::fabs(joint->GetReactionTorque(invStep_));
    if (force > j->breakForce_ || torque > j->breakTorque_) broken.push_back(j);
  }
  for (Joint2D* j : broken) BreakJoint(j);
}

}  // namespace engine
