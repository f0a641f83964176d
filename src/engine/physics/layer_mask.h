// LayerMask: the names of the 32 physics layers (assets/settings/layers.json, loaded by
// Physics2D::LoadLayerSettings) and bit masks made from them.
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  // Layer number of a name, or -1 when no layer has that name.
  static int NameToLayer(const std::string& name);
  // Name of a layer, or "" when it is unnamed or out of range.
  static std::string LayerToName(int layer);
  // Bit mask with one bit per named layer; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace engine
