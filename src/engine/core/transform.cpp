/*
 * Derives world poses on demand by walking the parent_ links; only local values are stored, so
 * moving a parent needs no update of its children. World setters convert their argument to local
 * values through the parent, store them and raise the change stamp. In the plane each level
 * applies scale, then rotation, then translation, while z is just summed along the chain.
 * SetParent keeps parent_ and the parent's children_ in step and then lets the world refresh the
 * moved tree.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::Find(const std::string& nameOrPath) const {
  auto slash = nameOrPath.find('/');
  const std::string first = nameOrPath.substr(0, slash);
  for (Transform* child : children_) {
    // Objects marked for destruction are skipped, so a replacement with the same name is found
    // before the sweep removes the old one.
    if (child->gameObject()->name != first || child->gameObject()->destroyRequested()) continue;
    if (slash == std::string::npos) return child;
    // If this child lacks the rest of the path, the search goes on: for "a/b", a second child
    // named "a" is tried too.
    if (Transform* deeper = child->Find(nameOrPath.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Attaching to itself or to a descendant would close a loop, and the walks up parent_ would
  // never end. Such calls are ignored.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // The world pose is computed through parent_, so it must be read before the link changes.
  const Vector3 pos = position();
  const float ang = angle();
  const Vector3 scale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPositionAndAngle(pos, ang);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 gives 3. An axis where the parent's scale is 0
    // keeps the undivided value.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
  }
  Touch();
  GameObject* go = gameObject();
  // Comes last because the refresh can run component handlers, which must see the finished links
  // and pose.
  if (!go->isAsset()) {
    go->world().NotifyParentChanged(this);
    go->world().RefreshTree(go);
  }
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalAngle(float degrees) {
  localAngle_ = degrees;
  Touch();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Touch();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

Vector2 Transform::TransformPoint(Vector2 local) const {
  Vector2 p = local;
  // With scale 2, angle 90 and position {5, 0}, the point {1, 0} becomes {2, 0}, then {0, 2}, then
  // {5, 2}.
  for (const Transform* t = this; t; t = t->parent_)
    p = Rotate({p.x * t->localScale_.x, p.y * t->localScale_.y}, t->localAngle_) + Vector2(t->localPosition_);
  return p;
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
  // The recursion undoes the outermost ancestor first; each level then reverses its own
  // translation, rotation and scale in that order.
  Vector2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - Vector2(localPosition_), -localAngle_);
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y)};
}

Vector3 Transform::position() const {
  Vector2 p = parent_ ? parent_->TransformPoint(Vector2(localPosition_)) : Vector2(localPosition_);
  float z = localPosition_.z;
  for (const Transform* t = parent_; t; t = t->parent_) z += t->localPosition_.z;
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vector3 p) {
  Vector2 local = parent_ ? parent_->InverseTransformPoint(Vector2(p)) : Vector2(p);
  float z = p.z;
  for (const Transform* t = parent_; t; t = t->parent_) z -= t->localPosition_.z;
  localPosition_ = {local.x, local.y, z};
  Touch();
}

float Transform::angle() const {
  float a = localAngle_;
  for (const Transform* t = parent_; t; t = t->parent_) a += t->localAngle_;
  return a;
}

void Transform::SetAngle(float degrees) {
  // Under a parent at 30 degrees, a world angle of 90 is stored as 60. Angles are not wrapped to
  // one turn.
  localAngle_ = degrees - (parent_ ? parent_->angle() : 0.f);
  Touch();
}

void Transform::SetPositionAndAngle(Vector3 p, float degrees) {
  SetPosition(p);
  SetAngle(degrees);
}

// Only this transform's stamp rises. Children keep theirs although their world pose may have moved
// with it.
void Transform::Touch() { ++changeStamp_; }

}  // namespace engine
