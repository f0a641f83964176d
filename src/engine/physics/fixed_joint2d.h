// FixedJoint2D: welds two bodies at their relative pose. The position is held rigidly; the
// angle springs back with `frequency` (Hz, 0 = rigid) and `dampingRatio` (1 = critical).
#pragma once

#include "engine/core/component_registry.h"
#include "engine/physics/joint2d.h"

namespace engine {

class FixedJoint2D : public Joint2D {
 public:
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  // Connected body's angle minus the own body's at connection, degrees.
  float referenceAngle() const;

 private:
 public:
  static void Declare(ComponentRegistry& registry);  // its serialised fields, for the registry

 private:
  void Build() override;
  void MassChanged() override;
  void ApplySpring();

  float frequency_ = 0;
  float dampingRatio_ = 0;
};

}  // namespace engine
