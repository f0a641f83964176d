// BoxCollider2D: a rectangle of `size` centred on `offset`, in its object's space.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  ColliderShape shape() const override;

 private:
 public:
  static void Declare(ComponentRegistry& registry);  // its serialised fields, for the registry

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
