#include "engine/physics/box_collider2d.h"

namespace engine {

const ComponentType& BoxCollider2D::kRegistration = RegisterComponent<BoxCollider2D>(
    "BoxCollider2D", {MakeField("isTrigger", &BoxCollider2D::isTrigger_), MakeField("offset", &BoxCollider2D::offset_),
                      MakeField("friction", &BoxCollider2D::friction_),
                      MakeField("bounciness", &BoxCollider2D::bounciness_), MakeField("size", &BoxCollider2D::size_)});

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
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
