/*
 * Runs the asset check from start to end and gathers the problems it meets in one DataError list
 * that is passed by reference from step to step. Layers are loaded before scenes and prefabs are
 * built, because building needs their names. Scenes are built in a scratch world, inspected and
 * destroyed one by one; prefabs are loaded through Resources, inspected, then copied once with
 * their log captured. Other files go to the loader whose extension fits, and fonts are opened
 * directly. A failed file adds an entry and the run moves on, so one bad asset does not hide the
 * next.
 */
#include "engine/assets/asset_checker.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/data/type_name.h"
#include "engine/physics/joint2d.h"
#include "engine/render/font.h"
#include "engine/scene/build_list.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/resources.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// CheckResource and CheckAll cut this prefix off by length without comparing it, so they must be
// given paths from FilesBelow("resources").
constexpr std::string_view kResourcesFolder = "resources/";

// The size test comes first because the subtraction is unsigned and would wrap for a string
// shorter than the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Files below <assets>/<folder>, relative to the assets folder with "/" separators, sorted.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> out;
  const fs::path root(Resources::assetsRoot());
  std::error_code ec;
  // The error_code overloads keep the walk from throwing: a folder that does not exist sets ec in
  // the constructor, and the result is an empty list.
  for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
    // Lexical: a linked file (an installed game links its fonts to the system's) keeps its own name.
    if (it->is_regular_file(ec)) out.push_back(it->path().lexically_relative(root).generic_string());
  // Directory order is unspecified, so sorting gives the report the same order on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

void CheckBuildList(std::vector<DataError>& errors) {
  // Load may add errors of its own; comparing with this count keeps an unreadable list from also
  // being reported as an empty one.
  const size_t before = errors.size();
  BuildList list = BuildList::Load(errors);
  if (list.scenes().empty() && errors.size() == before)
    errors.push_back({BuildList::kFile, "/scenes", "the build list names no scene: the game has none to start"});
  std::error_code ec;
  for (size_t i = 0; i < list.scenes().size(); ++i) {
    const std::string file = BuildList::SceneFile(list.scenes()[i]);
    if (!fs::is_regular_file(Resources::AssetFile(file), ec))
      errors.push_back({BuildList::kFile, "/scenes/" + std::to_string(i), "there is no scene file " + file});
  }
}

// Walks from the object up to its root and prepends each parent's name, giving for example
// "Player/Arm/Hand".
std::string PathOf(const GameObject* go) {
  std::string path = go->name;
  for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
  return path;
}

// Problems only the built objects show: a joint tied to its own body fails every frame in play.
void CheckBuilt(GameObject* go, const std::string& file, std::vector<DataError>& errors) {
  for (const auto& c : go->components()) {
    const auto* joint = dynamic_cast<const Joint2D*>(c.get());
    // A joint without a connected body passes, since that means a fixed point in the world.
    if (!joint || !joint->connectedBody() || joint->connectedBody() != joint->attachedRigidbody()) continue;
    errors.push_back(
        {file, "",
         "the " + ComponentName(c.get()) + " of \"" + PathOf(go) +
             "\" is connected to its own body (connect it to another body, or to none for a fixed point)"});
  }
  for (Transform* child : go->transform()->children()) CheckBuilt(child->gameObject(), file, errors);
}

void CheckScene(World& world, const std::string& file, std::vector<DataError>& errors) {
  // ReadDataFile puts the reason into errors itself, so an empty result needs no entry here.
  std::optional<DataValue> doc = ReadDataFile(Resources::AssetFile(file), file, errors);
  if (!doc) return;
  for (GameObject* root : ObjectBuilder(world, true, errors).BuildScene(*doc, file)) {
    CheckBuilt(root, file, errors);
    world.Destroy(root);
  }
  // Carries out the pending destroys, so one scene's objects are gone before the next scene is
  // built.
  world.FlushDestroyed();
}

// Copies the template the way the game will, without waking the copy.
void CheckInstantiate(World& world, GameObject* prefab, const std::string& file, std::vector<DataError>& errors) {
  // Instantiate reports trouble through the log; the capture collects those lines so that the
  // error-level ones can become entries for this file.
  Debug::Capture capture;
  {
    // The inner block ends this scope before FlushDestroyed runs; the copy is made and marked for
    // destruction while still inside it.
    World::ConstructionScope asleep(world);
    if (GameObject* copy = Instantiate(prefab)) world.Destroy(copy);
    else errors.push_back({file, "", "Instantiate made no copy"});
  }
  world.FlushDestroyed();
  for (const LogLine& line : capture.lines())
    if (line.level == LogLevel::Error) errors.push_back({file, "", line.text});
}

// Loads by the name a game would use: "resources/sounds/hit.wav" loses the folder, matches ".wav"
// and is requested as "sounds/hit". The first loader extension that fits decides, and the search
// stops there. The count rises before the load, so damaged files are counted too, while a file
// that fits no extension is neither counted nor reported.
void CheckResource(const std::string& file, std::vector<DataError>& errors, int& count) {
  const std::string name = file.substr(kResourcesFolder.size());
  for (const Resources::Loader& loader : Resources::loaders())
    for (const std::string& ext : loader.extensions) {
      if (!EndsWith(name, ext)) continue;
      ++count;
      std::string why;
      if (Resources::Load(name.substr(0, name.size() - ext.size()), loader.type, &why)) return;
      // The entry already carries the file, so a leading "file: " in the reason would name it
      // twice.
      if (why.rfind(file + ": ", 0) == 0) why = why.substr(file.size() + 2);
      errors.push_back({file, "", why});
      return;
    }
}

}  // namespace

AssetCheckReport AssetChecker::CheckAll() {
  AssetCheckReport report;
  World world;  // templates and scratch copies die with it
  Resources::UnloadAll();
  LayerSettings::LoadFromAssets(report.errors);
  CheckBuildList(report.errors);
  for (const std::string& file : FilesBelow("scenes"))
    if (EndsWith(file, ".scene.json")) {
      ++report.scenes;
      CheckScene(world, file, report.errors);
    }
  const std::string prefabExt = ".prefab.json";
  for (const std::string& file : FilesBelow("resources")) {
    if (!EndsWith(file, prefabExt)) {
      CheckResource(file, report.errors, report.resources);
      continue;
    }
    ++report.prefabs;
    // Strips folder and extension: "resources/ui/menu.prefab.json" has 29 characters, less 10 and
    // 12 leaves the 7 of "ui/menu".
    const std::string name =
        file.substr(kResourcesFolder.size(), file.size() - kResourcesFolder.size() - prefabExt.size());
    // A prefab that fails to load has put its errors in the report, and the two further checks are
    // skipped.
    if (GameObject* prefab = Resources::LoadPrefab(name, &report.errors)) {
      CheckBuilt(prefab, file, report.errors);
      CheckInstantiate(world, prefab, file, report.errors);
    }
  }
  for (const std::string& file : FilesBelow("fonts"))
    if (EndsWith(file, ".ttf") || EndsWith(file, ".otf")) {
      ++report.resources;
      std::string why;
      if (!Font::LoadFromFile(Resources::AssetFile(file), &why)) report.errors.push_back({file, "", why});
    }
  Resources::UnloadAll();
  DedupeErrors(report.errors, 0);
  return report;
}

}  // namespace engine
