/*
 * Reads the ordered scene list and answers lookups between a scene's name and its index. Load
 * reads the file's text at each call but parses it only when the path or the text differs from the
 * cached one, and FromDocument turns the parsed data into a list. Bad entries are reported and
 * left out, so a list can come back together with errors.
 */
#include "engine/scene/build_list.h"

#include <algorithm>

#include "engine/data/data_text.h"
#include "engine/files/atomic_file.h"
#include "engine/scene/resources.h"

namespace engine {

namespace {

// The last list read, kept while its file holds the same text: every scene load asks for it,
// and the parse was most of the asking; a file rewritten in any way is read again.
struct CachedList {
  std::string file, text;
  BuildList list;
  std::vector<DataError> errors;
};

}  // namespace

BuildList BuildList::Load(std::vector<DataError>& errors) {
  static CachedList cached;
  const std::string file = Resources::AssetFile(kFile);
  std::string text, problem;
  switch (ReadRegularFile(file, kMaxDataFileBytes, text, &problem)) {
    case ReadFileResult::Missing: errors.push_back({kFile, "", "cannot open the file"}); return {};
    case ReadFileResult::Failed: errors.push_back({kFile, "", "cannot read the file: " + problem}); return {};
    case ReadFileResult::Ok: break;
  }
  if (cached.file != file || cached.text != text) {
    std::vector<DataError> found;
    std::optional<DataValue> doc = ParseDataText(text, kFile, found);
    // The braces evaluate left to right, so FromDocument adds its errors to found before found is
    // moved.
    cached = {file, std::move(text), doc ? FromDocument(*doc, found) : BuildList{}, std::move(found)};
  }
  // Added on a cache hit too, so an unchanged bad file reports its errors at each call.
  errors.insert(errors.end(), cached.errors.begin(), cached.errors.end());
  return cached.list;
}

BuildList BuildList::FromDocument(const DataValue& root, std::vector<DataError>& errors) {
  BuildList list;
  const DataValue* doc = &root;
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
      // The index is the count of scenes accepted so far: ["Menu", 5, "Shop"] reports the 5 and
      // gives Shop index 1.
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
