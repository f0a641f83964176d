// The physics world's joints: built after the transform sync, captured once per connection,
// destroyed when disabled, broken when their reaction exceeds the limits.
#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

void PhysicsWorld::RequestJoint(Joint2D* j) {
  JointState* s = j->state_.get();
  if (s->active) return;
  s->active = true;
  s->pending = true;
  pending_.push_back(j);
  BreakLimitsChanged(j);
}

void PhysicsWorld::BreakLimitsChanged(Joint2D* j) {
  std::erase(breakable_, j);
  const bool breakable = !std::isinf(j->breakForce_) || !std::isinf(j->breakTorque_);
  if (j->state_->active && breakable) breakable_.push_back(j);
}

void PhysicsWorld::DestroyJoint(Joint2D* j) {
  JointState* s = j->state_.get();
  if (!s->active) return;
  s->active = false;
  s->pending = false;
  std::erase(breakable_, j);
  std::erase(pending_, j);
  b2Joint* joint = s->joint;
  if (!joint) return;
  s->joint = nullptr;
  b2Body* b = joint->GetBodyB();
  const bool refilter = !joint->GetCollideConnected();
  world_.DestroyJoint(joint);
  // The two bodies may collide now, also where they already overlap.
  if (!refilter) return;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  FindNewPairs();
}

void PhysicsWorld::RebuildJoint(Joint2D* j) {
  if (!j->state_->active) return;
  DestroyJoint(j);
  RequestJoint(j);
}

bool PhysicsWorld::PrepareJoint(Joint2D* j, b2Body*& a, b2Body*& b, b2Vec2& anchorA, b2Vec2& anchorB, float& refAngle) {
  Rigidbody2D* own = j->attachedRigidbody();
  Rigidbody2D* other = j->connectedBody_.get();
  if (!own || !own->state_ || (other && !other->state_)) return false;
  if (other == own) {
    Debug::LogError("Joint2D on \"" + j->gameObject()->name + "\": connected to its own body");
    return false;
  }
  JointState* s = j->state_.get();
  // Its body was destroyed: the joint rests until connected again, rather than pin to the world.
  if (!other && s->capturedBodyId != 0) return false;
  a = own->state_->body;
  b = other ? other->state_->body : ground_;
  const uint64_t id = other ? other->GetInstanceID() : 0;
  if (s->capturedBodyId != id) {
    s->capturedBodyId = id;
    s->anchorCaptured = s->angleCaptured = false;
  }
  if (j->autoConfigureConnectedAnchor_ && !s->anchorCaptured) {
    j->connectedAnchor_ = FromB2(b->GetLocalPoint(a->GetWorldPoint(ToB2(j->anchor_))));
    s->anchorCaptured = true;
  }
  if (!s->angleCaptured) {
    s->referenceAngle = b->GetAngle() - a->GetAngle();
    s->angleCaptured = true;
  }
  anchorA = ToB2(j->anchor_);
  anchorB = ToB2(j->connectedAnchor_);
  refAngle = s->referenceAngle;
  return true;
}

b2Joint* PhysicsWorld::CreateJoint(Joint2D* j, b2JointDef& def) {
  def.collideConnected = j->enableCollision_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(j);
  b2Joint* joint = world_.CreateJoint(&def);
  j->state_->joint = joint;
  def.bodyA->SetAwake(true);
  def.bodyB->SetAwake(true);
  return joint;
}

void PhysicsWorld::BuildPendingJoints() {
  if (pending_.empty()) return;
  // The two buffers trade places, so neither allocates once both have room.
  std::vector<Joint2D*> batch = std::move(pendingBatch_);
  batch.swap(pending_);
  pending_.clear();
  for (Joint2D* j : batch) {
    JointState* s = j->state_.get();
    if (!s->pending) continue;
    if (!s->joint) j->Build();
    if (s->joint) s->pending = false;
    else pending_.push_back(j);
  }
  batch.clear();
  pendingBatch_ = std::move(batch);
}

void PhysicsWorld::BreakJoint(Joint2D* j) {
  GameObject* go = j->gameObject();
  Handle<Joint2D> alive(j);
  // The object's components as the break found them, in buffers kept for the next break (a
  // handler that breaks another joint gets fresh ones).
  std::vector<Component*> receivers = std::move(breakReceivers_);
  std::vector<HandleBase> handles = std::move(breakHandles_);
  receivers.clear();
  handles.clear();
  for (const auto& c : go->components()) {
    receivers.push_back(c.get());
    handles.emplace_back(c.get());
  }
  for (size_t i = 0; i < receivers.size() && alive; ++i)
    if (handles[i]) receivers[i]->OnJointBreak2D(j);
  handles.clear();
  breakReceivers_ = std::move(receivers);
  breakHandles_ = std::move(handles);
  if (!alive) return;
  DestroyJoint(j);
  if (j->breakAction == JointBreakAction2D::Disable) j->SetEnabled(false);
  else j->gameObject()->world().Destroy(j);
}

}  // namespace engine
