// Readable class names for messages: "Sprite" rather than a mangled "N6engine6SpriteE".
#pragma once

#include <string>
#include <typeindex>

namespace engine {

class Component;

// The class name without its namespaces.
std::string ShortTypeName(std::type_index type);
// The name data files give the component's class: "Transform", its registered name, or else
// its class name.
std::string ComponentName(const Component* c);

}  // namespace engine
