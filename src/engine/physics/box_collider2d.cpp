/*
 * Describes a box collider to the component registry and to code that needs its geometry. Declare
 * binds the serialized names to members with their limits, and shape() packs offset and size into
 * a ColliderShape.
 */
#include "engine/physics/box_collider2d.h"

#include "engine/physics/physical_limits.h"

namespace engine {

void BoxCollider2D::Declare(ComponentRegistry& registry) {
  RegisterComponent<BoxCollider2D>(
      registry, "BoxCollider2D",
      {MakeField("isTrigger", &BoxCollider2D::isTrigger_),
       InRange(MakeField("offset", &BoxCollider2D::offset_), -physical_limits::kMaxLength, physical_limits::kMaxLength),
       InRange(MakeField("friction", &BoxCollider2D::friction_), 0, physical_limits::kMaxFriction),
       InRange(MakeField("bounciness", &BoxCollider2D::bounciness_), 0, physical_limits::kMaxBounciness),
       InRange(MakeField("size", &BoxCollider2D::size_), 0, physical_limits::kMaxLength)});
}

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  // Called after the assignment, so a shape() taken from here on has the new size.
  ShapeChanged();
}

ColliderShape BoxCollider2D::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.offset = offset_;
  s.size = size_;
  return s;
}

}  // namespace engine
