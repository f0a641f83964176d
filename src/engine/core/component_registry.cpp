#include "engine/core/component_registry.h"

#include <stdexcept>

namespace engine {

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType& ComponentRegistry::Register(ComponentType type) {
  for (auto& t : types_)
    if (t->name == type.name || t->id == type.id)
      throw std::logic_error("component type registered twice: " + type.name);
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
  return *types_.back();
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& id) const {
  std::type_index key(id);
  for (auto& t : types_)
    if (t->id == key) return t.get();
  return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

const ComponentType* FindComponentType(const std::type_info& id) { return ComponentRegistry::Get().Find(id); }

}  // namespace engine
