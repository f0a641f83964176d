/*
 * Keeps the component types that data can name, and turns a call's text argument into a C++ value.
 * Register stores a type and indexes it by name and by type id, and both Find overloads read those
 * indexes. AddMethods extends a type already stored, so it has to run after Register. Registration
 * mistakes throw std::logic_error, while failed lookups return nullptr and unfit arguments return
 * false.
 */
#include "engine/core/component_registry.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

// The pointer goes into the methods vector, so a later AddMethods on the same type can invalidate
// it.
const MethodInfo* ComponentType::FindMethod(const std::string& methodName) const {
  for (const MethodInfo& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

bool ComponentRegistry::AddMethods(const std::type_info& id, std::vector<MethodInfo> methods) {
  std::type_index key(id);
  // Searches types_ because byId_ holds pointers to const, which cannot be changed through.
  for (auto& t : types_)
    if (t->id == key) {
      for (MethodInfo& m : methods) {
        // Earlier entries of this same list are already in t->methods, so a repeat within one call
        // throws too.
        if (t->FindMethod(m.name)) throw std::logic_error("method registered twice: " + t->name + "." + m.name);
        t->methods.push_back(std::move(m));
      }
      return true;
    }
  throw std::logic_error("methods registered for a component type that is not registered");
}

bool ParseMethodArgument(const std::string& text, bool& out, std::string* why) {
  if (text == "true" || text == "1") out = true;
  else if (text == "false" || text == "0") out = false;
  else {
    if (why) *why = "expected the argument true or false, found \"" + text + "\"";
    return false;
  }
  return true;
}

bool ParseMethodArgument(const std::string& text, int& out, std::string* why) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test, since strtol leaves end on the terminator. Where long has 64
  // bits, "3000000000" parses without ERANGE and only the INT_MAX comparison refuses it.
  if (text.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
    if (why) *why = "expected an integer argument, found \"" + text + "\"";
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool ParseMethodArgument(const std::string& text, float& out, std::string* why) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // "1e39" overflows to infinity and "nan" parses, so both are refused here.
  if (text.empty() || *end != '\0' || !std::isfinite(v)) {
    if (why) *why = "expected a number argument, found \"" + text + "\"";
    return false;
  }
  out = v;
  return true;
}

bool ParseMethodArgument(const std::string& text, std::string& out, std::string*) {
  out = text;
  return true;
}

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType& ComponentRegistry::Register(ComponentType type) {
  for (auto& t : types_)
    if (t->name == type.name || t->id == type.id)
      throw std::logic_error("component type registered twice: " + type.name);
  // Each type has its own heap allocation, so the raw pointers in both maps stay valid when types_
  // grows.
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
  const ComponentType* added = types_.back().get();
  byId_.emplace(added->id, added);
  byName_.emplace(added->name, added);
  return *added;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& id) const {
  auto it = byId_.find(std::type_index(id));
  return it == byId_.end() ? nullptr : it->second;
}

// Lists types in registration order, which the hashed maps do not keep.
std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

const ComponentType* FindComponentType(const std::type_info& id) { return ComponentRegistry::Get().Find(id); }

}  // namespace engine
