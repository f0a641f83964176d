/*
 * Looks up data by name under the assets folder, reads it on first request and answers later
 * requests from caches, failures included. Load takes a class and a name, finds the registered
 * loader and hands it the first matching file. LoadPrefab parses through PrefabDocument, then has
 * ObjectBuilder make a template in the current world, while SceneDocument keeps parsed scenes for
 * a short time. Process-wide data sits in one State and templates in a per-world system, so parsed
 * prefab files outlive a world and templates do not. UnloadAll empties both sides.
 */
#include "engine/scene/resources.h"

#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/data/type_name.h"
#include "engine/scene/object_builder.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The outcome of one read. A failed read is stored too, so asking again repeats the same errors
// without touching the disk.
struct CachedDocument {
  std::shared_ptr<const DataValue> doc;
  std::vector<DataError> errors;
};

// Resources and failures are keyed by class and name together, so a sprite and a sound may share a
// name. Each file in scenes is also listed in sceneOrder, which decides what is dropped.
struct State {
  std::string root = "assets";
  std::vector<Resources::Loader> loaders;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>> resources;
  std::map<std::pair<std::type_index, std::string>, std::string> failures;
  std::unordered_map<std::string, CachedDocument> documents;
  std::unordered_map<std::string, CachedDocument> scenes;
  std::vector<std::string> sceneOrder;  // least recently loaded first
};

// Built on the first call, so a loader can be registered even during static initialization.
State& S() {
  static State state;
  return state;
}

// Prefab templates belong to a world: they die with it, and so does this cache.
class PrefabCache : public WorldSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Resources; }
  struct Entry {
    Handle<GameObject> root;
    bool failed = false;
    std::vector<DataError> errors;  // why it failed
  };
  std::unordered_map<std::string, Entry> entries;
};

const Resources::Loader* FindLoader(std::type_index type) {
  for (const Resources::Loader& l : S().loaders)
    if (l.type == type) return &l;
  return nullptr;
}

// Reports to the caller or to the log, not both. The null result lets callers return the call
// directly.
std::shared_ptr<Resource> Fail(const std::string& why, std::string* error) {
  if (error) *error = why;
  else Debug::LogError("Resources.Load: " + why);
  return nullptr;
}

// The order of extensions is a priority: the first file that exists decides. If its loader fails,
// later extensions are not tried and why carries that error.
std::shared_ptr<Resource> LoadFile(const std::string& path, const Resources::Loader& loader, std::string& why) {
  std::string looked;
  for (const std::string& ext : loader.extensions) {
    const std::string rel = "resources/" + path + ext;
    // Gathers the candidates for the final message: "a/b" with {".sprite.json", ".png"} gives
    // "resources/a/b.sprite.json, resources/a/b.png".
    looked += (looked.empty() ? "" : ", ") + rel;
    const std::string file = Resources::AssetFile(rel);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::string error;
    std::shared_ptr<Resource> r = loader.load(file, error);
    if (!r) {
      why = rel + ": " + (error.empty() ? "cannot be read" : error);
      return nullptr;
    }
    r->name = path;
    return r;
  }
  why = "no " + loader.typeName + " named \"" + path + "\" (looked for " + looked + ")";
  return nullptr;
}

}  // namespace

void Resources::SetAssetsRoot(const std::string& dir) {
  S().root = dir;
  UnloadAll();
}

const std::string& Resources::assetsRoot() { return S().root; }

std::string Resources::AssetFile(const std::string& relative) { return (fs::path(S().root) / relative).string(); }

bool Resources::IsValidName(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  // Checks each part between slashes: "a/b" yields "a", then "b", and start becomes 4, past the
  // size of 3, which ends the loop. "a//b" is refused for its empty middle part.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::shared_ptr<Resource> Resources::Load(const std::string& path, std::type_index type, std::string* error) {
  State& s = S();
  const auto key = std::make_pair(type, path);
  if (auto it = s.resources.find(key); it != s.resources.end()) return it->second;
  // A remembered failure goes to error when given; without it, this path logs nothing more.
  if (auto it = s.failures.find(key); it != s.failures.end()) {
    if (error) *error = it->second;
    return nullptr;
  }
  if (!IsValidName(path))
    return Fail("\"" + path + "\" is not a resource name (a relative path without \"..\")", error);
  const Loader* loader = FindLoader(type);
  // Neither a bad name nor a missing loader is stored in failures, so a load can succeed once its
  // loader is registered.
  if (!loader) return Fail("no loader is registered for " + TypeName(type) + " resources (\"" + path + "\")", error);
  std::string why;
  std::shared_ptr<Resource> r = LoadFile(path, *loader, why);
  if (!r) {
    s.failures[key] = why;
    return Fail(why, error);
  }
  s.resources[key] = r;
  return r;
}

std::string Resources::PrefabFileName(const std::string& path) { return "resources/" + path + ".prefab.json"; }

std::shared_ptr<const DataValue> Resources::PrefabDocument(const std::string& path, std::vector<DataError>& errors) {
  auto& docs = S().documents;
  auto it = docs.find(path);
  if (it == docs.end()) {
    CachedDocument entry;
    const std::string shown = PrefabFileName(path);
    if (!IsValidName(path)) {
      entry.errors.push_back({shown, "", "\"" + path + "\" is not a prefab name (a relative path without \"..\")"});
    } else {
      std::error_code ec;
      const std::string file = AssetFile(shown);
      if (!fs::is_regular_file(file, ec)) entry.errors.push_back({shown, "", "cannot open the file"});
      else if (auto doc = ReadDataFile(file, shown, entry.errors))
        entry.doc = std::make_shared<const DataValue>(std::move(*doc));
    }
    // Stored even when reading failed or the name was refused; the file is not looked at again
    // until UnloadAll.
    it = docs.emplace(path, std::move(entry)).first;
  }
  errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
  return it->second.doc;
}

// The last two scenes loaded are kept: a restart, and the way back to the menu and out again,
// parse nothing; every scene's document kept would be megabytes (the menu's alone is five).
constexpr size_t kKeptScenes = 2;

std::shared_ptr<const DataValue> Resources::SceneDocument(const std::string& file, std::vector<DataError>& errors) {
  auto& docs = S().scenes;
  auto& order = S().sceneOrder;
  // Moves the file to the back as the most recent. With {A, B} kept, asking for A gives {B, A};
  // asking for C then gives {B, A, C} and drops B.
  std::erase(order, file);
  order.push_back(file);
  if (order.size() > kKeptScenes) {
    // The requested file is at the back, so it cannot be the one dropped. Callers still holding
    // the shared pointer keep their document.
    docs.erase(order.front());
    order.erase(order.begin());
  }
  auto it = docs.find(file);
  if (it == docs.end()) {
    CachedDocument entry;
    if (auto doc = ReadDataFile(AssetFile(file), file, entry.errors))
      entry.doc = std::make_shared<const DataValue>(std::move(*doc));
    it = docs.emplace(file, std::move(entry)).first;
  }
  errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
  return it->second.doc;
}

GameObject* Resources::LoadPrefab(const std::string& path, std::vector<DataError>* errors) {
  World* world = World::CurrentOrNull();
  if (!world) {
    Debug::LogError("Resources.LoadPrefab(\"" + path + "\"): there is no world to load it into");
    return nullptr;
  }
  auto& entries = world->GetOrCreateSystem<PrefabCache>().entries;
  // An entry with neither a root nor a recorded failure counts as not loaded and is built again.
  if (auto it = entries.find(path); it != entries.end() && (it->second.root || it->second.failed)) {
    if (errors && it->second.failed) errors->insert(errors->end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.root.get();
  }
  std::vector<DataError> local;
  std::shared_ptr<const DataValue> doc = PrefabDocument(path, local);
  GameObject* root = nullptr;
  if (doc) {
    ObjectBuilder builder(*world, true, local);
    // Recording the root early lets a prefab that refers to itself find the unfinished template
    // here instead of starting another build without end.
    root = builder.BuildPrefab(*doc, PrefabFileName(path), [&](GameObject* r) { entries[path].root = r; });
  }
  // Looked up afresh because the build may have added entries, and a missing document leaves none
  // yet. On failure this also overwrites the root recorded early.
  PrefabCache::Entry& entry = entries[path];
  entry.root = root;
  entry.failed = !root;
  if (!root) {
    entry.errors = local;
    // The message compared here is the one PrefabDocument writes for a missing file, so the two
    // texts must change together.
    if (errors) errors->insert(errors->end(), local.begin(), local.end());
    else if (local.size() == 1 && local[0].message == "cannot open the file")
      Debug::LogError("Resources.LoadPrefab: no prefab \"" + path + "\" (there is no file " + local[0].file + ")");
    else
      for (const DataError& e : local) Debug::LogError(e.ToString());
  }
  return root;
}

std::string Resources::PrefabNameOf(const GameObject* templateRoot) {
  World* world = World::CurrentOrNull();
  auto* cache = world ? world->GetSystem<PrefabCache>() : nullptr;
  // Failed entries have a null root, so a null argument would otherwise match one and return its
  // name.
  if (!cache || !templateRoot) return "";
  for (const auto& [name, entry] : cache->entries)
    if (entry.root.get() == templateRoot) return name;
  return "";
}

// Keeps one loader per class by replacing in place. Results already cached from the former loader
// stay until UnloadAll.
void Resources::RegisterLoader(Loader loader) {
  for (Loader& l : S().loaders)
    if (l.type == loader.type) {
      l = std::move(loader);
      return;
    }
  S().loaders.push_back(std::move(loader));
}

const std::vector<Resources::Loader>& Resources::loaders() { return S().loaders; }

std::string Resources::TypeName(std::type_index type) {
  if (const Loader* l = FindLoader(type)) return l->typeName;
  return ShortTypeName(type);
}

// Walks the live map, so fn must not call UnloadAll or SetAssetsRoot.
void Resources::ForEachLoaded(const std::function<void(const Resource&)>& fn) {
  for (const auto& [key, r] : S().resources)
    if (r) fn(*r);
}

// Loaders and the assets root stay. Resources still held elsewhere live on, but the next Load
// reads a new copy.
void Resources::UnloadAll() {
  State& s = S();
  s.resources.clear();
  s.failures.clear();
  s.documents.clear();
  s.scenes.clear();
  s.sceneOrder.clear();
  if (World* w = World::CurrentOrNull())
    if (auto* cache = w->GetSystem<PrefabCache>()) cache->entries.clear();
}

}  // namespace engine
