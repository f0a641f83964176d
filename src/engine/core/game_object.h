// GameObject: a named node of the scene tree that owns its components.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  // Tells the physics module, which re-filters this object's colliders.
  void SetLayer(int layer);

  Transform* transform() const { return transform_; }
  World& world() const { return world_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Shows or hides the object and its children: OnEnable/OnDisable, coroutines stop on hide.
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }

  // Templates loaded from prefab files: never updated, never found, never awoken.
  bool isAsset() const { return asset_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds a component made elsewhere (the data loader and Instantiate's copier).
  Component* AddComponent(std::unique_ptr<Component> component, const ComponentType* type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same appended to `out` (its storage reused): no list per object of the tree.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether a component here overrides OnTriggerStay2D (trigger) or OnCollisionStay2D: physics
  // builds no stay message for a pair that nobody on either side would read.
  bool HasStayHandler(bool trigger) const { return (trigger ? triggerStayHandlers_ : collisionStayHandlers_) > 0; }

  // First active object with this name, or a path "Root/Child/Grandchild".
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static GameObject* FindGameObjectWithTag(const std::string& tag) { return FindWithTag(tag); }
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  Component* AddComponent(std::unique_ptr<Component> component, const ComponentType* type, uint16_t handlers);
  void CountHandlers(const Component* c, int delta);
  World& world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool asset_ = false;
  bool persistent_ = false;
  int collisionStayHandlers_ = 0;
  int triggerStayHandlers_ = 0;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  AddComponent(std::move(c), FindComponentType(typeid(T)), OverriddenHandlers<T>());
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  GetComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
  for (Transform* child : transform_->children()) child->gameObject()->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
