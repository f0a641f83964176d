#include "engine/scene/build_list.h"

#include <algorithm>

#include "engine/data/data_text.h"
#include "engine/scene/resources.h"

namespace engine {

BuildList BuildList::Load(std::vector<DataError>& errors) {
  BuildList list;
  std::optional<DataValue> doc = ReadDataFile(Resources::AssetFile(kFile), kFile, errors);
  if (!doc) return list;
  DataErrors sink(errors, kFile);
  const DataValue* scenes = doc->isObject() ? doc->Find("scenes") : nullptr;
  if (!scenes || !scenes->isArray()) {
    sink.Add(scenes ? *scenes : *doc, "expected {\"scenes\": [name, ...]}");
    return list;
  }
  for (const DataValue& name : scenes->items()) {
    if (!name.isString() || name.asString().empty() || !Resources::IsValidName(name.asString())) {
      sink.Add(name, "expected a scene name");
    } else if (list.IndexOf(name.asString()) >= 0) {
      sink.Add(name, "the scene \"" + name.asString() + "\" is listed twice");
    } else {
      list.indices_.emplace(name.asString(), static_cast<int>(list.scenes_.size()));
      list.scenes_.push_back(name.asString());
    }
  }
  return list;
}

int BuildList::IndexOf(const std::string& name) const {
  const auto it = indices_.find(name);
  return it == indices_.end() ? -1 : it->second;
}

std::string BuildList::NameAt(int index) const {
  return index >= 0 && index < static_cast<int>(scenes_.size()) ? scenes_[index] : "";
}

}  // namespace engine
