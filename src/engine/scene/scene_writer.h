// SceneWriter: objects back to a scene document, the inverse of ObjectBuilder::BuildScene.
// Every registered field is written; references into the written trees become local ids,
// references to prefab templates become {"prefab": name}; references to anything else
// (objects outside the trees) are written as null. Prefab instances are written expanded.
#pragma once

#include <vector>

#include "engine/data/data_value.h"

namespace engine {

class GameObject;

class SceneWriter {
 public:
  // {"objects": [...]} for these root objects and everything under them.
  static DataValue Write(const std::vector<GameObject*>& roots);
};

}  // namespace engine
