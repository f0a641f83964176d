// BuildList: the scenes the game can load, in build-index order, from settings/build.json:
//   {"scenes": ["Menu", "Classic_1", ...]}     index 0 is the menu
// Scene <Name> is the file scenes/<Name>.scene.json.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/data/data_value.h"

namespace engine {

class BuildList {
 public:
  static constexpr const char* kFile = "settings/build.json";

  // Reads the build list of the current assets folder; errors are appended.
  static BuildList Load(std::vector<DataError>& errors);

  const std::vector<std::string>& scenes() const { return scenes_; }
  // -1 when the name is not listed.
  int IndexOf(const std::string& name) const;
  // "" when the index is out of range.
  std::string NameAt(int index) const;
  static std::string SceneFile(const std::string& name) { return "scenes/" + name + ".scene.json"; }

 private:
  static BuildList FromDocument(const DataValue& doc, std::vector<DataError>& errors);

  std::vector<std::string> scenes_;
  std::unordered_map<std::string, int> indices_;  // a long list is looked up by name at once
};

}  // namespace engine
