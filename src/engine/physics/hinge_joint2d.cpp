/*
 * Pins two bodies together with a Box2D revolute joint, optionally between two angles. The
 * component works in degrees and Box2D in radians, so each value is converted where it crosses
 * over. Setters store their value first and then call ApplyLimits, which updates the live joint or
 * does nothing without one; Build reads the same stored fields when a joint is made. Code that
 * changes how limits are converted has to change both Build and ApplyLimits.
 */
#include "engine/physics/hinge_joint2d.h"

#include <algorithm>

#include "engine/physics/physical_limits.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

// The two limits are range-checked one by one and nothing here requires min below max, since they
// are sorted on the way to Box2D.
void HingeJoint2D::Declare(ComponentRegistry& registry) {
  RegisterComponent<HingeJoint2D>(
      registry, "HingeJoint2D",
      {MakeField("connectedBody", &HingeJoint2D::connectedBody_),
       InRange(MakeField("anchor", &HingeJoint2D::anchor_), -physical_limits::kMaxLength, physical_limits::kMaxLength),
       InRange(MakeField("connectedAnchor", &HingeJoint2D::connectedAnchor_), -physical_limits::kMaxLength,
               physical_limits::kMaxLength),
       MakeField("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor_),
       MakeField("enableCollision", &HingeJoint2D::enableCollision_),
       InRange(MakeField("breakForce", &HingeJoint2D::breakForce_), 0, std::numeric_limits<double>::infinity()),
       InRange(MakeField("breakTorque", &HingeJoint2D::breakTorque_), 0, std::numeric_limits<double>::infinity()),
       MakeField("useLimits", &HingeJoint2D::useLimits_),
       InRange(MakeField("limitsMin", &HingeJoint2D::limitsMin_), -physical_limits::kMaxAngle,
               physical_limits::kMaxAngle),
       InRange(MakeField("limitsMax", &HingeJoint2D::limitsMax_), -physical_limits::kMaxAngle,
               physical_limits::kMaxAngle)});
}

void HingeJoint2D::SetUseLimits(bool use) {
  useLimits_ = use;
  ApplyLimits();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  // Either value being non-finite refuses the pair, so the old limits stay whole.
  if (RefusedNonFinite(this, "HingeJoint2D", "limits", {limits.min, limits.max})) return;
  limitsMin_ = limits.min;
  limitsMax_ = limits.max;
  ApplyLimits();
}

// Without a live joint the result is 0, which a hinge at its connection pose also gives;
// isConnected tells them apart.
float HingeJoint2D::jointAngle() const {
  if (auto* hinge = static_cast<b2RevoluteJoint*>(state_->joint)) return hinge->GetJointAngle() * Mathf::Rad2Deg;
  return 0;
}

float HingeJoint2D::jointSpeed() const {
  if (auto* hinge = static_cast<b2RevoluteJoint*>(state_->joint)) return hinge->GetJointSpeed() * Mathf::Rad2Deg;
  return 0;
}

// Read from the joint's state rather than from the Box2D joint, so no live joint is needed.
float HingeJoint2D::referenceAngle() const { return state_->referenceAngle * Mathf::Rad2Deg; }

void HingeJoint2D::Build() {
  b2RevoluteJointDef def;
  if (!physics_->PrepareJoint(this, def.bodyA, def.bodyB, def.localAnchorA, def.localAnchorB, def.referenceAngle))
    return;
  def.enableLimit = useLimits_;
  // Box2D requires lower <= upper. Limits of 30 and -45 become -45 and 30 degrees, about -0.785
  // and 0.524 radians, while limits() still returns them as they were set.
  def.lowerAngle = std::min(limitsMin_, limitsMax_) * Mathf::Deg2Rad;
  def.upperAngle = std::max(limitsMin_, limitsMax_) * Mathf::Deg2Rad;
  physics_->CreateJoint(this, def);
}

void HingeJoint2D::ApplyLimits() {
  auto* hinge = static_cast<b2RevoluteJoint*>(state_->joint);
  if (!hinge) return;
  hinge->EnableLimit(useLimits_);
  hinge->SetLimits(std::min(limitsMin_, limitsMax_) * Mathf::Deg2Rad,
                   std::max(limitsMin_, limitsMax_) * Mathf::Deg2Rad);
  // The solver passes over sleeping bodies, so a resting hinge has to be woken before new limits
  // can move it.
  hinge->GetBodyA()->SetAwake(true);
}

}  // namespace engine
