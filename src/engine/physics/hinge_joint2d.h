// HingeJoint2D: a pin at `anchor` (own body's space) about which the bodies turn freely, or
// within `limits` when `useLimits` is on. Angles are degrees, relative to the pose at
// connection: jointAngle = connected body's turn minus the own body's since then, so turning
// the own body counter-clockwise makes it negative.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/physics/joint2d.h"

namespace engine {

struct JointAngleLimits2D {
  float min = 0;
  float max = 0;
};

class HingeJoint2D : public Joint2D {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  JointAngleLimits2D limits() const { return {limitsMin_, limitsMax_}; }
  void SetLimits(JointAngleLimits2D limits);
  float jointAngle() const;
  // Degrees per second.
  float jointSpeed() const;
  float referenceAngle() const;

 private:
 public:
  static void Declare(ComponentRegistry& registry);  // its serialised fields, for the registry

 private:
  void Build() override;
  void ApplyLimits();

  bool useLimits_ = false;
  float limitsMin_ = 0;
  float limitsMax_ = 0;
};

}  // namespace engine
