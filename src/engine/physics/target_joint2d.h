// TargetJoint2D: pulls the point `anchor` of its body (own body's space) toward a point in the
// world (`target`) with a spring of at most `maxForce` (a Box2D mouse joint): a finger dragging
// a limb about by the point it pressed. It has no connected body.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/physics/joint2d.h"

namespace engine {

class TargetJoint2D : public Joint2D {
 public:
  Vector2 target() const { return target_; }
  void SetTarget(Vector2 worldPoint);
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float force);
  float frequency() const { return frequency_; }
  float dampingRatio() const { return dampingRatio_; }
  void SetSpring(float hertz, float ratio);

 public:
  static void Declare(ComponentRegistry& registry);  // its serialised fields, for the registry

 private:
  void Build() override;
  void MassChanged() override;
  void Apply();

  Vector2 target_;
  float maxForce_ = 1000;
  float frequency_ = 5;
  float dampingRatio_ = 0.7f;
};

}  // namespace engine
