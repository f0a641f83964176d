// ObjectBuilder: turns scene and prefab documents into objects (the format is described in
// assets/README.md). All or nothing: on any error every object it made is destroyed again
// before a single component has woken, and the errors say file, JSON pointer and what was
// expected. Components wake (Awake/OnEnable) when the outermost construction scope ends, so
// every field and reference is set by then. Layer names resolve through LayerMask, so the
// layers file (Physics2D::LoadLayerSettings) must be loaded first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/data/data_value.h"

namespace engine {

class GameObject;
class World;

class ObjectBuilder {
 public:
  // asAssets: build inert templates (prefabs, the asset checker) instead of live objects.
  ObjectBuilder(World& world, bool asAssets, std::vector<DataError>& errors);
  ~ObjectBuilder();

  // Objects one build may make, prefab contents included; more is an error.
  static constexpr size_t kDefaultObjectLimit = 100000;
  void SetObjectLimit(size_t limit);
  // Physics bodies one scene may hold, prefab contents included: more would step many times
  // slower than real time, so the scene is refused (--check-assets says so too).
  static constexpr size_t kMaxSceneBodies = 2000;

  // {"objects": [...]}: the root objects in file order, or empty after an error.
  std::vector<GameObject*> BuildScene(const DataValue& doc, const std::string& file);
  // {"root": {...}}: the root, or nullptr after an error. onRoot sees the root as soon as it
  // exists, before references are resolved (a prefab may refer to itself).
  GameObject* BuildPrefab(const DataValue& doc, const std::string& file,
                          const std::function<void(GameObject*)>& onRoot = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
