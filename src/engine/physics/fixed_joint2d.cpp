/*
 * Welds two bodies with a Box2D weld joint whose angle can be a spring. The component stores
 * frequency and damping ratio, while Box2D wants stiffness and damping, so Spring converts them
 * using the inertia of both bodies. Build does this for a new joint, and ApplySpring repeats it on
 * the live one whenever a setting or a mass changes. Both read the stored fields, so values set
 * while no joint exists take effect at the next Build.
 */
#include "engine/physics/fixed_joint2d.h"

#include "engine/physics/physical_limits.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

// The break limits accept infinity because that is their default, a joint that no finite reaction
// exceeds.
void FixedJoint2D::Declare(ComponentRegistry& registry) {
  RegisterComponent<FixedJoint2D>(
      registry, "FixedJoint2D",
      {MakeField("connectedBody", &FixedJoint2D::connectedBody_),
       InRange(MakeField("anchor", &FixedJoint2D::anchor_), -physical_limits::kMaxLength, physical_limits::kMaxLength),
       InRange(MakeField("connectedAnchor", &FixedJoint2D::connectedAnchor_), -physical_limits::kMaxLength,
               physical_limits::kMaxLength),
       MakeField("autoConfigureConnectedAnchor", &FixedJoint2D::autoConfigureConnectedAnchor_),
       MakeField("enableCollision", &FixedJoint2D::enableCollision_),
       InRange(MakeField("breakForce", &FixedJoint2D::breakForce_), 0, std::numeric_limits<double>::infinity()),
       InRange(MakeField("breakTorque", &FixedJoint2D::breakTorque_), 0, std::numeric_limits<double>::infinity()),
       InRange(MakeField("frequency", &FixedJoint2D::frequency_), 0, physical_limits::kMaxFrequency),
       InRange(MakeField("dampingRatio", &FixedJoint2D::dampingRatio_), 0, physical_limits::kMaxDampingRatio)});
}

namespace {

// Angular spring of the weld: a mass-spring of the bodies' effective inertia at this frequency.
void Spring(const b2Body* a, const b2Body* b, float frequency, float dampingRatio, float& stiffness, float& damping) {
  // Zero stiffness is the rigid weld, so both early returns below leave the angle rigid.
  stiffness = damping = 0;
  if (frequency <= 0) return;
  const float ia = InertiaAboutCentre(a), ib = InertiaAboutCentre(b);
  // A body with zero inertia adds nothing to the sum, so it counts as one that cannot be turned.
  // With ia = 2 and ib = 2 the sum is 1 and the effective inertia 1; with ib = 0 the sum is 0.5
  // and it is 2.
  const float inverse = (ia > 0 ? 1 / ia : 0) + (ib > 0 ? 1 / ib : 0);
  if (inverse <= 0) return;
  const float inertia = 1 / inverse;
  // Hertz become radians per second: for inertia 1, 1 Hz and ratio 1, omega is about 6.28,
  // stiffness 39.5 and damping 12.6.
  const float omega = 2 * b2_pi * frequency;
  stiffness = inertia * omega * omega;
  damping = 2 * inertia * dampingRatio * omega;
}

}  // namespace

void FixedJoint2D::SetFrequency(float hertz) {
  if (RefusedNonFinite(this, "FixedJoint2D", "frequency", {hertz})) return;
  frequency_ = hertz;
  ApplySpring();
}

void FixedJoint2D::SetDampingRatio(float ratio) {
  if (RefusedNonFinite(this, "FixedJoint2D", "damping ratio", {ratio})) return;
  dampingRatio_ = ratio;
  ApplySpring();
}

float FixedJoint2D::referenceAngle() const { return state_->referenceAngle * Mathf::Rad2Deg; }

void FixedJoint2D::Build() {
  b2WeldJointDef def;
  if (!physics_->PrepareJoint(this, def.bodyA, def.bodyB, def.localAnchorA, def.localAnchorB, def.referenceAngle))
    return;
  // Must follow PrepareJoint, which fills in the two bodies whose inertia is read here.
  Spring(def.bodyA, def.bodyB, frequency_, dampingRatio_, def.stiffness, def.damping);
  physics_->CreateJoint(this, def);
}

// Stiffness was computed from the old inertia; without a new one the weld would swing at another
// frequency than the one set.
void FixedJoint2D::MassChanged() { ApplySpring(); }

void FixedJoint2D::ApplySpring() {
  // The cast holds because Build creates nothing but a weld definition for this component.
  auto* weld = static_cast<b2WeldJoint*>(state_->joint);
  if (!weld) return;
  float stiffness, damping;
  Spring(weld->GetBodyA(), weld->GetBodyB(), frequency_, dampingRatio_, stiffness, damping);
  weld->SetStiffness(stiffness);
  weld->SetDamping(damping);
}

}  // namespace engine
