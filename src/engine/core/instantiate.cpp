// Instantiate: a deep copy of an object tree. Serialised fields (the component registry's
// declarations) are copied; references that point inside the copied tree are remapped to
// the copy, references outside it (prefabs, scene objects) are kept.
#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace engine {

namespace {

using Remap = std::unordered_map<const Object*, Object*>;

// Copies src and its children depth first, recording each old-to-new pair in remap and each copied
// component in made. References are left pointing at the originals, because a field may name an
// object further on in the tree that has no copy yet.
GameObject* CloneTree(World& world, const GameObject* src, Transform* parent, Remap& remap,
                      std::vector<std::pair<Component*, const ComponentType*>>& made) {
  GameObject* dst = world.CreateGameObject(src->name, parent);
  dst->tag = src->tag;
  dst->SetLayer(src->layer());
  dst->SetActive(src->activeSelf());
  Transform* st = src->transform();
  Transform* dt = dst->transform();
  dt->SetLocalPosition(st->localPosition());
  dt->SetLocalAngle(st->localAngle());
  dt->SetLocalScale(st->localScale());
  remap[src] = dst;
  remap[st] = dt;
  for (auto& comp : src->components()) {
    // The new object already has its own transform, filled in above, so the source's is not copied
    // again.
    if (comp.get() == st || comp->destroyRequested()) continue;
    const ComponentType* type = comp->type();
    if (!type) {
      Debug::LogError("Instantiate: \"" + src->name + "\" has a component of unregistered type " +
                      typeid(*comp).name() + "; it is not copied");
      continue;
    }
    std::unique_ptr<Component> copy = type->create();
    Component& from = const_cast<Component&>(*comp);
    // Only registered fields are carried over; any other member keeps the value create() gave it.
    for (const FieldInfo& f : type->fields) f.type->assign(f.access(*copy), f.access(from));
    // Set before AddComponent, so the component already has its enabled state when it is
    // registered with the World.
    copy->SetEnabled(comp->enabled());
    Component* raw = dst->AddComponent(std::move(copy), type);
    remap[comp.get()] = raw;
    made.emplace_back(raw, type);
  }
  for (Transform* child : st->children())
    if (!child->gameObject()->destroyRequested()) CloneTree(world, child->gameObject(), dt, remap, made);
  return dst;
}

// Follows records and lists down to the references inside them. A reference that is null or points
// outside the copied tree has no entry in remap and stays as it is.
void RemapValue(void* value, const FieldType* type, const Remap& remap) {
  if (type->kind == FieldKind::ObjectRef || type->kind == FieldKind::ComponentRef) {
    auto* h = static_cast<HandleBase*>(value);
    if (auto it = remap.find(h->GetObject()); it != remap.end()) h->Reset(it->second);
  } else if (type->kind == FieldKind::Record) {
    for (const RecordMember& m : type->record->members) RemapValue(m.access(value), m.type, remap);
  } else if (type->kind == FieldKind::List) {
    // Elements of other kinds cannot hold a reference, so a long list of plain values is not
    // walked.
    const FieldKind ek = type->element->kind;
    if (ek != FieldKind::ObjectRef && ek != FieldKind::ComponentRef && ek != FieldKind::List && ek != FieldKind::Record)
      return;
    for (size_t i = 0, n = type->size(value); i < n; ++i) RemapValue(type->at(value, i), type->element, remap);
  }
}

GameObject* InstantiateImpl(const GameObject* original, Transform* parent, bool keepWorld, const Vector3* position,
                            float angle) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is null");
    return nullptr;
  }
  World& world = World::Current();
  GameObject* copy = nullptr;
  {
    // The scope covers copying, remapping, placing and naming, and ends before the copy is
    // returned.
    World::ConstructionScope scope(world);
    Remap remap;
    std::vector<std::pair<Component*, const ComponentType*>> made;
    copy = CloneTree(world, original, nullptr, remap, made);
    // A second pass, run once remap holds the whole tree, so references between siblings or up to
    // a parent resolve whatever the copying order.
    for (auto& [c, type] : made)
      for (const FieldInfo& f : type->fields) RemapValue(f.access(*c), f.type, remap);
    Transform* t = copy->transform();
    if (position) {
      // The copy is still a root here, so the position is applied in world space first and the
      // parent is then attached with the world placement kept.
      t->SetPositionAndAngle(*position, angle);
      if (parent) t->SetParent(parent, true);
    } else if (parent) {
      if (keepWorld) {
        // CloneTree copied local values, which for a root would ignore the original's parents, so
        // the world values are set before attaching.
        t->SetPositionAndAngle(original->transform()->position(), original->transform()->angle());
        t->SetLocalScale(original->transform()->lossyScale());
      }
      t->SetParent(parent, keepWorld);
    }
    // Only the root is renamed: "Bolt" gives "Bolt(Clone)", and copying that gives
    // "Bolt(Clone)(Clone)".
    copy->name = original->name + "(Clone)";
  }
  return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original) { return InstantiateImpl(original, nullptr, false, nullptr, 0); }

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  return InstantiateImpl(original, parent, worldPositionStays, nullptr, 0);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, float angleDegrees, Transform* parent) {
  return InstantiateImpl(original, parent, false, &position, angleDegrees);
}

}  // namespace engine
