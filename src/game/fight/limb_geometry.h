// Where a limb and what touched it are, for the limb's jobs (swap_color_on_hit.h).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace game::limb {

// The component on the other collider's object, else on the other body's.
template <class T>
T* OnColliderOrBody(engine::GameObject* colliderObject, engine::GameObject* bodyObject) {
  if (colliderObject)
    if (T* t = colliderObject->GetComponent<T>()) return t;
  return bodyObject ? bodyObject->GetComponent<T>() : nullptr;
}

inline engine::Vector2 Position(const engine::Component* c) { return c->transform()->position(); }

// The root of a limb's fighter: its parent, or itself once detached.
inline engine::Vector2 RootPosition(const engine::Component* limb) {
  engine::Transform* parent = limb->transform()->parent();
  return parent ? parent->position() : limb->transform()->position();
}

}  // namespace game::limb
