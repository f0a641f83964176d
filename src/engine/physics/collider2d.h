// Collider2D: a shape of a body. A collider on an object without a Rigidbody2D belongs to the
// nearest body above it (in that body's frame) and keeps its own object's layer and tag; with
// no body above it, it is static. Sizes scale with the object's transform.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct ColliderState;
class PhysicsWorld;
class Rigidbody2D;

// A collider's shape in its own object's space, before scaling.
struct ColliderShape {
  enum class Kind { Box, Circle } kind = Kind::Box;
  Vector2 offset;
  Vector2 size{1, 1};   // Box
  float radius = 0.5f;  // Circle
};

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider is a shape of, or nullptr when it is static or inactive.
  Rigidbody2D* attachedRigidbody() const;
  // Touching (or, for triggers, overlapping) that collider after the last step.
  bool IsTouching(const Collider2D* other) const;

  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  ColliderState* state() const { return state_.get(); }

 protected:
  // Rebuilds the shape after a change of size, radius or offset.
  void ShapeChanged();

  bool isTrigger_ = false;
  Vector2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<ColliderState> state_;
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
