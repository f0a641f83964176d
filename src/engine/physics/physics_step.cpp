// One fixed step: transforms into bodies, simulate, poses back into transforms, breaks, messages.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

// The world frame of the parent being written under, kept while consecutive bodies share it
// (the limbs of one fighter): writing a pose then needs no trigonometry.
class ParentFrame {
 public:
  // Sets t's world pose through its local values, keeping its local z.
  void Write(Transform* t, Vector2 position, float degrees) {
    const float z = t->localPosition().z;
    Transform* p = t->parent();
    // With no parent, local values are world values, so they go straight in and the kept frame
    // stays as it was.
    if (!p) {
      t->SetLocalPosition({position.x, position.y, z});
      t->SetLocalAngle(degrees);
      return;
    }
    // The stamp covers the parent and its whole chain, so a move higher up forces a new capture
    // even when the parent pointer is the same.
    const uint32_t stamp = p->changeStamp() + AncestorStamp(p);
    if (p != parent_ || stamp != stamp_) Capture(p, stamp);
    Vector2 local;
    if (invertible_) {
      // With a parent at (10, 0) turned by 90 degrees, inverse_ is {0, 1, -1, 0}. A world position
      // of (10, 2) gives d = (0, 2) and local = (2, 0).
      const Vector2 d = position - origin_;
      local = {inverse_[0] * d.x + inverse_[1] * d.y, inverse_[2] * d.x + inverse_[3] * d.y};
    } else {
      // A parent flattened on one axis has no inverse matrix, so the transform's own conversion is
      // used instead.
      local = p->InverseTransformPoint(position);
    }
    t->SetLocalPosition({local.x, local.y, z});
    t->SetLocalAngle(degrees - angle_);
  }

 private:
  // The parent's chain is affine: three points give it, and its inverse.
  void Capture(const Transform* p, uint32_t stamp) {
    parent_ = p;
    stamp_ = stamp;
    origin_ = p->TransformPoint({0, 0});
    const Vector2 ex = p->TransformPoint({1, 0}) - origin_, ey = p->TransformPoint({0, 1}) - origin_;
    const float det = ex.x * ey.y - ey.x * ex.y;
    // The determinant is the signed area spanned by the parent's two axes. A scale of (0, 1) makes
    // it 0, and dividing by it would put infinities into inverse_.
    invertible_ = std::fabs(det) > 1e-12f;
    if (invertible_) {
      inverse_[0] = ey.y / det;
      inverse_[1] = -ey.x / det;
      inverse_[2] = -ex.y / det;
      inverse_[3] = ex.x / det;
    }
    angle_ = p->angle();
  }

  // Null until the first parented write, so that write captures whatever the stamp happens to be.
  const Transform* parent_ = nullptr;
  uint32_t stamp_ = 0;
  Vector2 origin_;
  float inverse_[4] = {1, 0, 0, 1};
  bool invertible_ = true;
  float angle_ = 0;
};

}  // namespace

void PhysicsWorld::FixedStep(float seconds) {
  // Written as a negation so that NaN is turned away too; the division below relies on a positive
  // value.
  if (!(seconds > 0)) return;  // Step(0) would still collide and report contacts
  const PhysicsSettings& settings = Settings();
  inFixedStep_ = true;
  invStep_ = 1 / seconds;
  world_.SetGravity(ToB2(settings.gravity));
  if (orderDirty_) SortBodies();
  // Hosts are switched on before the sync because the sync passes over disabled bodies, and these
  // would then be simulated at the pose they were created with.
  EnablePendingHosts();
  SyncFromTransforms();
  // Joints capture their anchors and reference angle from body poses, so the bodies must already
  // stand where their transforms are.
  BuildPendingJoints();
  // Comes after the sync because the velocities are worked out from the bodies' current poses.
  ApplyMoveRotations(seconds);
  begun_.clear();
  inStep_ = true;
  const auto solveStart = std::chrono::steady_clock::now();
  world_.Step(seconds, settings.velocityIterations, settings.positionIterations);
  solverTime_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - solveStart).count();
  ++solverTime_.steps;
  const b2Profile& profile = world_.GetProfile();
  // Box2D's profile is in milliseconds; the totals are kept in seconds.
  solverTime_.collide += profile.collide * 1e-3;
  solverTime_.solve += profile.solve * 1e-3;
  solverTime_.solveVelocity += profile.solveVelocity * 1e-3;
  solverTime_.solvePosition += profile.solvePosition * 1e-3;
  solverTime_.broadphase += profile.broadphase * 1e-3;
  solverTime_.solveTOI += profile.solveTOI * 1e-3;
  inStep_ = false;
  std::sort(begun_.begin(), begun_.end());
  // Velocities are restored before any message goes out, so handlers don't see the artificial
  // ones.
  UndoMoveRotations();
  // A state made since the first sort sits at the end of bodies_ whatever its depth, and the
  // write-back depends on parents coming first.
  if (orderDirty_) SortBodies();
  WriteBack();
  // Runs after the write-back, so break handlers find transforms at their new poses.
  CheckBreaks();
  DeliverQueue();
  GatherStays();
  // The size is read again on each turn, so entries added during delivery are delivered as well.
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
    Transform* t = b->transform;
    const uint32_t own = t->changeStamp(), anc = AncestorStamp(t);
    const bool changed = own != b->ownStamp || anc != b->ancestorStamp || b->forceCheck;
    if (!changed && !b->hasChildColliders) continue;
    // Skipped before the stamps are recorded, so the change still counts as unseen once the body
    // is enabled.
    if (!b->body->IsEnabled()) continue;
    if (changed) {
      b->ownStamp = own;
      b->ancestorStamp = anc;
      b->forceCheck = false;
      FollowTransform(b);
      // Fixtures are built with the scale multiplied in, so a new scale means new shapes. AddShape
      // also renews each chain stamp, which leaves SyncChildColliders below with nothing to redo
      // for them.
      if (const Vector3 s = t->lossyScale(); !(s == b->scale)) {
        b->scale = s;
        ReshapeAll(b);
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
    // The chain stops short of the host, so moving the host alone doesn't count as a moved
    // collider.
    const uint32_t stamp = ChainStamp(ct, b->transform);
    if (stamp == s->chainStamp) continue;
    s->chainStamp = stamp;
    const Transform* ht = b->transform;
    // The collider's centre in the host's unrotated frame. With the host at (5, 0) turned by 90
    // degrees and the centre at world (5, 2), the difference (0, 2) rotates back to (2, 0).
    const Vector2 center = Rotate(ct->TransformPoint(c->shape().offset) - Vector2(ht->position()), -ht->angle());
    const float angle = ct->angle() - ht->angle();
    // A new stamp doesn't prove a new pose, since a child may have been moved and put back.
    // Keeping the fixture then keeps its contacts, which a rebuild would end.
    if (!Near(center.x, s->center.x, kPoseTolerance) || !Near(center.y, s->center.y, kPoseTolerance) ||
        !Near(angle, s->angle, kPoseTolerance) || !(ct->lossyScale() == s->scale))
      moved.push_back(c);
  }
  // A second pass, because RemoveShape and AddShape edit b->colliders, which the first loop walks.
  for (Collider2D* c : moved) {
    RemoveShape(c);
    AddShape(c, b);
  }
}

// Parents first, so that a child body's pose overwrites what it inherited.
void PhysicsWorld::WriteBack() {
  ParentFrame frame;
  for (BodyState* b : bodies_) {
    // Hosts without a rigidbody, and static bodies, follow their transforms and don't drive them.
    if (!b->rigidbody || !b->body->IsEnabled() || b->body->GetType() == b2_staticBody) continue;
    Transform* t = b->transform;
    const uint32_t anc = AncestorStamp(t);
    // A sleeping body has not moved, but a parent written earlier in this loop may have carried
    // its transform along, and then the pose must be written again.
    if (!b->body->IsAwake() && anc == b->ancestorStamp) continue;
    const Vector2 p = FromB2(b->body->GetPosition());
    const float degrees = b->body->GetAngle() * Mathf::Rad2Deg;
    frame.Write(t, p, degrees);
    b->writtenPosition = p;
    b->writtenAngle = degrees;
    // Read after the write, which changes the stamp; an older value would make the next sync take
    // this write for a change by game code.
    b->ownStamp = t->changeStamp();
    b->ancestorStamp = anc;
  }
}

// MoveRotation and MovePosition: the velocity that reaches the target in one step, with no
// damping, restored after the step.
void PhysicsWorld::ApplyMoveRotations(float seconds) {
  for (BodyState* b : bodies_) {
    if (!b->hasMoveRotation && !b->hasMovePosition) continue;
    const bool rotate = b->hasMoveRotation, move = b->hasMovePosition;
    // Cleared before the checks below, so a request on a disabled or static body is dropped and
    // not kept for later.
    b->hasMoveRotation = b->hasMovePosition = false;
    if (!b->body->IsEnabled() || b->body->GetType() == b2_staticBody) continue;
    b->movedRotation = rotate;
    b->movedPosition = move;
    if (rotate) {
      b->savedAngularVelocity = b->body->GetAngularVelocity();
      b->savedAngularDamping = b->body->GetAngularDamping();
      b->body->SetAngularDamping(0);
      // The target is in radians and the difference is not wrapped. From 0 to 0.5 in a step of
      // 0.02 s gives 25 rad/s.
      b->body->SetAngularVelocity((b->moveRotationTarget - b->body->GetAngle()) / seconds);
    }
    if (move) {
      b->savedVelocity = FromB2(b->body->GetLinearVelocity());
      b->savedLinearDamping = b->body->GetLinearDamping();
      b->body->SetLinearDamping(0);
      // Moving 1 unit in a step of 0.02 s takes a velocity of 50 units per second.
      b->body->SetLinearVelocity(ToB2((b->movePositionTarget - FromB2(b->body->GetPosition())) * (1 / seconds)));
    }
    // Setting a zero velocity doesn't wake a sleeping body, so it is woken explicitly.
    b->body->SetAwake(true);
    moved_.push_back(b);
  }
}

// Only velocity and damping go back; the pose reached stays. What collisions did to the replaced
// velocity during the step is dropped with it.
void PhysicsWorld::UndoMoveRotations() {
  for (BodyState* b : moved_) {
    if (b->movedRotation) {
      b->body->SetAngularVelocity(b->savedAngularVelocity);
      b->body->SetAngularDamping(b->savedAngularDamping);
    }
    if (b->movedPosition) {
      b->body->SetLinearVelocity(ToB2(b->savedVelocity));
      b->body->SetLinearDamping(b->savedLinearDamping);
    }
  }
  moved_.clear();
}

// Works in two passes, because BreakJoint reaches DestroyJoint, which erases from breakable_ while
// it would still be iterated.
void PhysicsWorld::CheckBreaks() {
  std::vector<Joint2D*>& broken = broken_;
  broken.clear();
  for (Joint2D* j : breakable_) {
    b2Joint* joint = j->state_->joint;
    // A joint still waiting to be built has no reaction to measure.
    if (!joint) continue;
    const float force = joint->GetReactionForce(invStep_).Length();
    const float torque = std::fabs(joint->GetReactionTorque(invStep_));
    // An infinite limit is not exceeded by any value, so a joint may limit just one of the two. A
    // reaction equal to the limit holds.
    if (force > j->breakForce_ || torque > j->breakTorque_) broken.push_back(j);
  }
  for (Joint2D* j : broken) BreakJoint(j);
  broken.clear();
}

}  // namespace engine
