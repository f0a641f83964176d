/*
 * Holds the settings and lifecycle common to the joints and leaves making the Box2D joint to
 * PhysicsWorld and the subclass's Build. Setters store a value, clear the captured flags it makes
 * stale and ask for a rebuild. Until the first OnEnable sets physics_, they only store.
 */
#include "engine/physics/joint2d.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

namespace {
// "FixedJoint2D" or "HingeJoint2D", for error messages.
const char* TypeName(const Joint2D* j) { return j->type() ? j->type()->name.c_str() : "Joint2D"; }
}  // namespace

Joint2D::Joint2D() : state_(std::make_unique<JointState>()) {}

Joint2D::~Joint2D() = default;

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  // The handle can read null while capturedBodyId still names a body. Passing null must then go
  // on, to turn the joint into one with a world point.
  if (connectedBody_.get() == body && (body || state_->capturedBodyId == 0)) return;
  connectedBody_ = body;
  if (!body) state_->capturedBodyId = 0;  // to a fixed point in the world, captured anew
  state_->anchorCaptured = state_->angleCaptured = false;
  Rebuild();
}

void Joint2D::SetAnchor(Vector2 anchor) {
  if (RefusedNonFinite(this, TypeName(this), "anchor", {anchor.x, anchor.y})) return;
  anchor_ = anchor;
  // An automatic connected anchor follows from the own anchor, so it is captured again; the
  // captured angle stays.
  if (autoConfigureConnectedAnchor_) state_->anchorCaptured = false;
  Rebuild();
}

void Joint2D::SetConnectedAnchor(Vector2 anchor) {
  if (RefusedNonFinite(this, TypeName(this), "connected anchor", {anchor.x, anchor.y})) return;
  connectedAnchor_ = anchor;
  Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConfigureConnectedAnchor_ = automatic;
  if (automatic) state_->anchorCaptured = false;
  Rebuild();
}

void Joint2D::SetEnableCollision(bool enable) {
  if (enableCollision_ == enable) return;
  enableCollision_ = enable;
  Rebuild();
}

void Joint2D::SetBreakForce(float force) {
  breakForce_ = force;
  if (physics_) physics_->BreakLimitsChanged(this);
}

void Joint2D::SetBreakTorque(float torque) {
  breakTorque_ = torque;
  if (physics_) physics_->BreakLimitsChanged(this);
}

Vector2 Joint2D::reactionForce() const {
  // Box2D multiplies the joint's last impulse by the inverse step: 0.2 N s at 50 steps a second
  // reads as 10 N.
  return state_->joint ? FromB2(state_->joint->GetReactionForce(physics_->lastInverseStep())) : Vector2{};
}

float Joint2D::reactionTorque() const {
  return state_->joint ? state_->joint->GetReactionTorque(physics_->lastInverseStep()) : 0.f;
}

bool Joint2D::isConnected() const { return state_->joint != nullptr; }

void Joint2D::OnEnable() {
  physics_ = &PhysicsWorld::Of(this);
  physics_->RequestJoint(this);
}

void Joint2D::OnDisable() {
  if (physics_) physics_->DestroyJoint(this);
}

void Joint2D::OnDestroy() {
  // OnDisable leaves physics_ set, so destroying a disabled joint calls DestroyJoint once more.
  if (physics_) physics_->DestroyJoint(this);
}

void Joint2D::Rebuild() {
  if (physics_) physics_->RebuildJoint(this);
}

}  // namespace engine
