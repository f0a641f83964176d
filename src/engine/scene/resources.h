// Resources: data loaded by name from <assets>/resources/ ("jtzs_wo", "Fixleg/BoxCollider").
//
// Prefabs are <name>.prefab.json and load as inert template objects of the current world
// (World::CreateAsset), built once per world. Every other resource class (sprites, sounds,
// fonts) is loaded by a loader its module registers with the file extensions it reads:
//
//   Resources::RegisterLoader<Sprite>("Sprite", {".sprite.json", ".png"},
//       [](const std::string& file, std::string& error) -> std::shared_ptr<Sprite> { ... });
//
// Loaded resources are cached by class and name. A name is a relative path with "/" between
// folders; "..", backslashes and absolute paths are refused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/resource.h"
#include "engine/data/data_error.h"
#include "engine/data/data_value.h"

namespace engine {

class GameObject;

class Resources {
 public:
  using LoadFunction = std::function<std::shared_ptr<Resource>(const std::string& file, std::string& error)>;
  struct Loader {
    std::type_index type = typeid(void);
    std::string typeName;
    std::vector<std::string> extensions;
    LoadFunction load;
  };

  // The assets folder every data file is read from. Changing it forgets every cache.
  static void SetAssetsRoot(const std::string& dir);
  static const std::string& assetsRoot();
  // The absolute file for a path relative to the assets folder.
  static std::string AssetFile(const std::string& relative);

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
  }
  // The resource, or nullptr with an error line in the log (and in *error when given).
  static std::shared_ptr<Resource> Load(const std::string& path, std::type_index type, std::string* error = nullptr);
  // The prefab's template object, or nullptr. Its problems go to *errors on every call that
  // gives one; without it they are logged, once per world.
  static GameObject* LoadPrefab(const std::string& path, std::vector<DataError>* errors = nullptr);
  // The parsed prefab file (cached), or nullptr with its errors appended.
  static std::shared_ptr<const DataValue> PrefabDocument(const std::string& path, std::vector<DataError>& errors);
  // The name a template root was loaded by, or "" when it is no prefab template.
  static std::string PrefabNameOf(const GameObject* templateRoot);
  // "resources/<path>.prefab.json": the file name errors and the checker show.
  static std::string PrefabFileName(const std::string& path);
  // A scene's data file (relative to the assets folder) parsed and kept, with its errors, while
  // it is one of the last two asked for and the assets folder stays (SetAssetsRoot, UnloadAll).
  static std::shared_ptr<const DataValue> SceneDocument(const std::string& file, std::vector<DataError>& errors);

  template <class T>
  static void RegisterLoader(std::string typeName, std::vector<std::string> extensions,
                             std::function<std::shared_ptr<T>(const std::string& file, std::string& error)> load) {
    RegisterLoader(
        Loader{typeid(T), std::move(typeName), std::move(extensions),
               [load](const std::string& f, std::string& e) -> std::shared_ptr<Resource> { return load(f, e); }});
  }
  static void RegisterLoader(Loader loader);
  static const std::vector<Loader>& loaders();
  // The display name of a resource class ("Sprite"), from its loader.
  static std::string TypeName(std::type_index type);

  // Forgets cached resources, prefab files and templates (tests; an edited assets folder).
  static void UnloadAll();
  // Calls fn for every resource loaded and kept (memory accounting).
  static void ForEachLoaded(const std::function<void(const Resource&)>& fn);
  static bool IsValidName(const std::string& path);
};

}  // namespace engine
