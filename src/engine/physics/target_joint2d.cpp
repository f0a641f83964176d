/*
 * Pulls one point of a body toward a world point through a Box2D mouse joint tied to the ground
 * body. Setters store their value, then update the live joint if there is one; otherwise Build
 * reads the fields when it makes the joint. state_ must exist even while its joint is null.
 */
#include "engine/physics/target_joint2d.h"

#include "engine/physics/physical_limits.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

void TargetJoint2D::Declare(ComponentRegistry& registry) {
  RegisterComponent<TargetJoint2D>(
      registry, "TargetJoint2D",
      {InRange(MakeField("target", &TargetJoint2D::target_), -physical_limits::kMaxLength, physical_limits::kMaxLength),
       InRange(MakeField("maxForce", &TargetJoint2D::maxForce_), 0, std::numeric_limits<double>::max()),
       InRange(MakeField("frequency", &TargetJoint2D::frequency_), 0, physical_limits::kMaxFrequency),
       InRange(MakeField("dampingRatio", &TargetJoint2D::dampingRatio_), 0, physical_limits::kMaxDampingRatio)});
}

void TargetJoint2D::SetTarget(Vector2 worldPoint) {
  if (RefusedNonFinite(this, "TargetJoint2D", "target", {worldPoint.x, worldPoint.y})) return;
  target_ = worldPoint;
  if (auto* mouse = static_cast<b2MouseJoint*>(state_->joint)) mouse->SetTarget({target_.x, target_.y});
}

void TargetJoint2D::SetMaxForce(float force) {
  if (RefusedNonFinite(this, "TargetJoint2D", "max force", {force}) || force < 0) return;
  maxForce_ = force;
  Apply();
}

void TargetJoint2D::SetSpring(float hertz, float ratio) {
  if (RefusedNonFinite(this, "TargetJoint2D", "spring", {hertz, ratio}) || hertz < 0 || ratio < 0) return;
  frequency_ = hertz;
  dampingRatio_ = ratio;
  Apply();
}

void TargetJoint2D::Build() {
  b2Body *own = nullptr, *ground = nullptr;
  b2Vec2 anchorA, anchorB;
  float angle = 0;
  // A joint with a connected body set is not built, and neither is one whose own body is missing.
  if (connectedBody_ || !physics_->PrepareJoint(this, own, ground, anchorA, anchorB, angle)) return;
  b2MouseJointDef def;
  def.bodyA = ground;  // Box2D's mouse joint: A is the world, B is dragged
  def.bodyB = own;
  // Box2D pulls the body's point under def.target: the anchor's, then moved to the target.
  def.target = own->GetWorldPoint(anchorA);
  def.maxForce = maxForce_;
  // Turns frequency and damping ratio into Box2D's units using the dragged body's mass: mass 1 at
  // 5 Hz and ratio 0.7 gives a stiffness of about 987 and a damping of about 44.
  b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, ground, own);
  static_cast<b2MouseJoint*>(physics_->CreateJoint(this, def))->SetTarget({target_.x, target_.y});
}

// Stiffness and damping scale with mass, so keeping the same frequency on a body twice as heavy
// needs both doubled.
void TargetJoint2D::MassChanged() { Apply(); }

void TargetJoint2D::Apply() {
  auto* mouse = static_cast<b2MouseJoint*>(state_->joint);
  if (!mouse) return;
  float stiffness = 0, damping = 0;
  b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, mouse->GetBodyA(), mouse->GetBodyB());
  mouse->SetStiffness(stiffness);
  mouse->SetDamping(damping);
  mouse->SetMaxForce(maxForce_);
}

}  // namespace engine
