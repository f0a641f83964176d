// AssetChecker: `ragbrawl --check-assets`. Loads the layers file (into Physics2D, so layer
// names resolve) and reads the build list; builds every scene file and every prefab of the
// assets folder as inert templates (no game code runs), copies every prefab with
// Instantiate, and loads every other resource that has a loader. Lists every problem;
// nothing is changed on disk.
#pragma once

#include <vector>

#include "engine/data/data_error.h"

namespace engine {

struct AssetCheckReport {
  std::vector<DataError> errors;
  int scenes = 0;
  int prefabs = 0;
  int resources = 0;
};

class AssetChecker {
 public:
  // Checks Resources::assetsRoot() in a world of its own.
  static AssetCheckReport CheckAll();
};

}  // namespace engine
