/*
 * Keeps a node's layer, active flag, components and stay-handler counts, and tells the World about
 * changes unless the object is an asset. Whether a node is active in the tree is not stored but
 * worked out by walking up its parents. The static lookups search the current World and pass over
 * objects that are inactive or have been asked to be destroyed.
 */
#include "engine/core/game_object.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name_) : name(std::move(name_)), world_(world) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  if (!asset_) world_.NotifyLayerChanged(this);
}

// Starts at the object's own transform, so its own flag or one hidden ancestor is enough for
// false.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (asset_) return;
  world_.RefreshTree(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentType* type) {
  // A registered type knows its handlers; anything else (a subclass of it) is called for all.
  const Component& made = *component;
  const uint16_t handlers = type && type->id == typeid(made) ? type->handlers : uint16_t{kAllHandlers};
  return AddComponent(std::move(component), type, handlers);
}

// Reads the bits stored in the component, so handlers_ must be set first; HasStayHandler relies on
// these totals.
void GameObject::CountHandlers(const Component* c, int delta) {
  if (c->handlers_ & kCollisionStayHandler) collisionStayHandlers_ += delta;
  if (c->handlers_ & kTriggerStayHandler) triggerStayHandlers_ += delta;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentType* type,
                                    uint16_t handlers) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->type_ = type;
  raw->handlers_ = handlers;
  CountHandlers(raw, 1);
  components_.push_back(std::move(component));
  if (!transform_)  // the first component; a cast of every later one found nothing to do
    if (auto* t = dynamic_cast<Transform*>(raw)) transform_ = t;
  // Comes last, so the World is given a component whose object, type, handlers and owner are
  // already in place.
  if (!asset_) world_.Register(raw);
  return raw;  // cppcheck-suppress returnDanglingLifetime ; the object owns it now
}

namespace {
bool Findable(const GameObject* go) { return !go->destroyRequested() && go->activeInHierarchy(); }
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
  auto slash = nameOrPath.find('/');
  if (slash == std::string::npos)
    return World::Current().FirstObject([&](GameObject* go) { return go->name == nameOrPath && Findable(go); });
  // "A/B/C" looks for roots named A and hands "B/C" to Transform::Find; if one such root yields no
  // findable object, the next root of that name is tried.
  const std::string rootName = nameOrPath.substr(0, slash);
  for (GameObject* go : World::Current().RootObjects()) {
    if (go->name != rootName || !Findable(go)) continue;
    if (Transform* t = go->transform()->Find(nameOrPath.substr(slash + 1)); t && Findable(t->gameObject()))
      return t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  return World::Current().FirstObject([&](GameObject* go) { return go->tag == tag && Findable(go); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Current().AllObjects())
    if (go->tag == tag && Findable(go)) out.push_back(go);
  return out;
}

}  // namespace engine
