/*
 * Supplies the circle's side of the collider interface: its radius, the shape built from it, and
 * the registration of its fields with their accepted ranges.
 */
#include "engine/physics/circle_collider2d.h"

#include "engine/physics/physical_limits.h"

namespace engine {

// The inherited fields are protected, so C++ lets this member take their addresses only when they
// are named through CircleCollider2D, not Collider2D.
void CircleCollider2D::Declare(ComponentRegistry& registry) {
  RegisterComponent<CircleCollider2D>(
      registry, "CircleCollider2D",
      {MakeField("isTrigger", &CircleCollider2D::isTrigger_),
       InRange(MakeField("offset", &CircleCollider2D::offset_), -physical_limits::kMaxLength,
               physical_limits::kMaxLength),
       InRange(MakeField("friction", &CircleCollider2D::friction_), 0, physical_limits::kMaxFriction),
       InRange(MakeField("bounciness", &CircleCollider2D::bounciness_), 0, physical_limits::kMaxBounciness),
       InRange(MakeField("radius", &CircleCollider2D::radius_), 0, physical_limits::kMaxLength)});
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

ColliderShape CircleCollider2D::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.offset = offset_;
  s.radius = radius_;
  return s;
}

}  // namespace engine
