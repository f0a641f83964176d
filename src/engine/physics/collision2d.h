// Collision2D: what a collision message tells its receiver about the other side.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  Vector2 point;         // world position
  Vector2 normal;        // unit vector out of the other collider, toward the receiver's collider
  float separation = 0;  // negative while overlapping
};

class Collision2D {
 public:
  Collider2D* collider = nullptr;         // the other side (the one that hit the receiver)
  Collider2D* otherCollider = nullptr;    // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;       // the other side's body, or nullptr for a static collider
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body
  GameObject* gameObject = nullptr;       // the other body's object, or the other collider's without one
  // Velocity of the other side relative to the receiver at the contact (before the impact for Enter).
  Vector2 relativeVelocity;
  std::array<ContactPoint2D, 2> contacts{};
  int contactCount = 0;  // 0 for Exit

  Transform* transform() const;
  const ContactPoint2D& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace engine
