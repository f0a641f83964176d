// Readable class names for messages: "Sprite" rather than a mangled "N6engine6SpriteE".
#pragma once

#include <string>
#include <typeindex>

namespace engine {

// The class name without its namespaces.
std::string ShortTypeName(std::type_index type);

}  // namespace engine
