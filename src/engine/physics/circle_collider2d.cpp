#include "engine/physics/circle_collider2d.h"

namespace engine {

const ComponentType& CircleCollider2D::kRegistration = RegisterComponent<CircleCollider2D>(
    "CircleCollider2D",
    {MakeField("isTrigger", &CircleCollider2D::isTrigger_), MakeField("offset", &CircleCollider2D::offset_),
     MakeField("friction", &CircleCollider2D::friction_), MakeField("bounciness", &CircleCollider2D::bounciness_),
     MakeField("radius", &CircleCollider2D::radius_)});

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
