// Transform: position, z rotation (degrees) and scale of an object, relative to its parent.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  Transform* root() const;
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  // Direct child with exactly this name (blanks count), or a path "a/b"; nullptr if none.
  Transform* Find(const std::string& nameOrPath) const;
  bool IsChildOf(const Transform* ancestor) const;

  // With worldPositionStays the world pose is kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  float localAngle() const { return localAngle_; }
  void SetLocalAngle(float degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  // World z rotation in degrees.
  float angle() const;
  void SetAngle(float degrees);
  void SetPositionAndAngle(Vector3 p, float degrees);
  Vector3 lossyScale() const;

  Vector2 TransformPoint(Vector2 local) const;
  Vector2 InverseTransformPoint(Vector2 world) const;
  Vector2 TransformDirection(Vector2 local) const { return Rotate(local, angle()); }
  Vector2 right() const { return TransformDirection({1, 0}); }
  Vector2 up() const { return TransformDirection({0, 1}); }

  // Increases on every change of this transform's local values or parent.
  uint32_t changeStamp() const { return changeStamp_; }

 private:
  friend class GameObject;
  friend class World;
  void Touch();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  float localAngle_ = 0;
  Vector3 localScale_{1, 1, 1};
  uint32_t changeStamp_ = 0;
};

}  // namespace engine
