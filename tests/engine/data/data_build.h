// Building scene and prefab text in tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/scene/object_builder.h"

namespace datatest {

// Result of one build: the roots belong to the world, so these pointers are good only while the
// objects live there.
struct Built {
  std::vector<engine::GameObject*> roots;
  std::vector<engine::DataError> errors;
  std::string firstError() const { return errors.empty() ? "" : errors.front().ToString(); }
  std::vector<std::string> lines() const { return engine::ErrorLines(errors); }
};

// Parses and builds a scene document as file "s.scene.json".
inline Built BuildSceneText(engine::World& world, const std::string& text, bool asAssets = false) {
  Built b;
  // Text that does not parse yields no document, so the builder is skipped and roots stays empty
  // while errors says why.
  if (auto doc = engine::ParseDataText(text, "s.scene.json", b.errors))
    b.roots = engine::ObjectBuilder(world, asAssets, b.errors).BuildScene(*doc, "s.scene.json");
  return b;
}

// Returns null when nothing lies at the path; go itself must not be null.
inline engine::GameObject* Child(engine::GameObject* go, const std::string& path) {
  engine::Transform* t = go->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

}  // namespace datatest
