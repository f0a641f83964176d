// CircleCollider2D: a circle of `radius` centred on `offset`; the radius scales with the larger axis.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/physics/collider2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ColliderShape shape() const override;

 private:
 public:
  static void Declare(ComponentRegistry& registry);  // its serialised fields, for the registry

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
