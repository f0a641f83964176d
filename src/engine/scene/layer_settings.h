// The assets folder's physics layers file (settings/layers.json), loaded into Physics2D so
// layer names in scenes and prefabs resolve. A folder without the file keeps the defaults.
#pragma once

#include <vector>

#include "engine/data/data_error.h"

namespace engine {

class LayerSettings {
 public:
  static constexpr const char* kFile = "settings/layers.json";
  // False, with the file's problem appended, when the file exists but cannot be used; the
  // layer settings are then unchanged.
  static bool LoadFromAssets(std::vector<DataError>& errors);
};

}  // namespace engine
