/*
 * Turns runtime type information into the short class names used in messages and data, keeping the
 * mangled text when demangling fails.
 */
#include "engine/data/type_name.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace engine {

std::string ShortTypeName(std::type_index type) {
  int status = 0;
  char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string s = status == 0 && out ? out : type.name();
  // __cxa_demangle allocates its result with malloc; freeing null after a failure does nothing.
  std::free(out);
  if (auto colon = s.rfind("::"); colon != std::string::npos) s = s.substr(colon + 2);
  return s;
}

std::string ComponentName(const Component* c) {
  if (dynamic_cast<const Transform*>(c)) return "Transform";
  return c->type() ? c->type()->name : ShortTypeName(typeid(*c));
}

}  // namespace engine
