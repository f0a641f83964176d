#include "engine/scene/scene_manager.h"

#include <optional>
#include <unordered_set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/build_list.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/resources.h"

namespace engine {

namespace {

// The old scene's memory goes back to the system: without this the allocator keeps the freed
// pages of every scene it has seen (a long run's resident memory only ever climbs). A few
// hundred microseconds, once per load.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void LogErrors(const std::string& headline, const std::vector<DataError>& errors) {
  Debug::LogError(headline);
  for (const DataError& e : errors) Debug::LogError(e.ToString());
}

// The build list, or nothing with the reason logged.
std::optional<BuildList> ReadBuildList(const std::string& what) {
  std::vector<DataError> errors;
  BuildList list = BuildList::Load(errors);
  // A single error rejects the whole list, even if some scenes were read.
  if (!errors.empty()) {
    LogErrors("cannot load " + what + ": " + BuildList::kFile + " has errors", errors);
    return std::nullopt;
  }
  return list;
}

// The scene's build index, or -1 with the reason logged.
int BuildIndexOf(const std::string& name) {
  std::optional<BuildList> list = ReadBuildList("the scene \"" + name + "\"");
  if (!list) return -1;
  const int index = list->IndexOf(name);
  if (index < 0) Debug::LogError("cannot load the scene \"" + name + "\": it is not in " + BuildList::kFile);
  return index;
}

// The active scene and the queued load of one world; loads run at its end of frame.
class SceneSystem : public WorldSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Scenes; }
  explicit SceneSystem(World& world) : world_(world) {}

  void EndOfFrame() override {
    if (!pending_) return;
    const std::string name = *pending_;
    // Cleared before loading, so a LoadScene call made by a waking object or a listener stays
    // queued for the next end of frame instead of being wiped. A load that fails is not retried
    // either.
    pending_.reset();
    Load(name);
  }

  void Queue(const std::string& name) { pending_ = name; }

  bool Load(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) return false;
    PlayerPrefs::EndFrame();  // the leaving scene's batched saves reach the file first
    const std::string file = BuildList::SceneFile(name);
    std::vector<DataError> errors;
    const std::shared_ptr<const DataValue> doc = Resources::SceneDocument(file, errors);
    {
      World::ConstructionScope wake(world_);
      std::vector<GameObject*> roots;
      if (doc) roots = ObjectBuilder(world_, false, errors).BuildScene(*doc, file);
      if (!errors.empty()) {
        world_.FlushDestroyed();
        LogErrors(
            "the scene \"" + name + "\" was not loaded: " + std::to_string(errors.size()) + " error(s) in its data",
            errors);
        return false;
      }
      const std::unordered_set<GameObject*> fresh(roots.begin(), roots.end());
      for (GameObject* root : world_.RootObjects())
        if (!fresh.count(root) && !world_.IsPersistent(root)) world_.Destroy(root);
      world_.FlushDestroyed();
      // The new scene's bodies are made when it wakes, at the end of this scope.
      Physics2D::ReleaseIdleMemory();
      active_ = {name, index};
    }
    ReturnFreedMemory();
    NotifyLoaded();
    return true;
  }

  int AddListener(std::function<void(const Scene&)> fn, const Object* owner) {
    // The last field records that an owner was given, because an empty handle alone could mean
    // either no owner or a destroyed one. Ids start at 1, which leaves 0 free for
    // AddSceneLoadedListener to return when there is no world.
    listeners_.push_back({++lastId_, std::move(fn), HandleBase(owner), owner != nullptr});
    return lastId_;
  }

  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }

  const Scene& active() const { return active_; }

 private:
  struct Listener {
    int id;
    std::function<void(const Scene&)> fn;
    HandleBase owner;
    bool owned;
  };

  void NotifyLoaded() {
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    const std::vector<Listener> now = listeners_;  // listeners may add or remove listeners
    // Walks the copy, so a listener added during this round first runs on the next load, and one
    // removed during it is still called this time. The owner is tested again because an earlier
    // listener may have destroyed it.
    for (const Listener& l : now)
      if (!l.owned || l.owner) l.fn(active_);
  }

  World& world_;
  Scene active_;
  std::optional<std::string> pending_;
  std::vector<Listener> listeners_;
  int lastId_ = 0;
};

// Creates the system on first use, so a world needs no set-up before the static calls work.
SceneSystem* System() {
  World* world = World::CurrentOrNull();
  if (!world) {
    Debug::LogError("SceneManager: there is no world");
    return nullptr;
  }
  if (auto* s = world->GetSystem<SceneSystem>()) return s;
  return world->AddSystem(std::make_unique<SceneSystem>(*world));
}

// The build list's name for an index, or "" with an error line.
std::string NameForIndex(int buildIndex) {
  std::optional<BuildList> list = ReadBuildList("the scene at build index " + std::to_string(buildIndex));
  if (!list) return "";
  std::string name = list->NameAt(buildIndex);
  if (name.empty())
    Debug::LogError("cannot load the scene at build index " + std::to_string(buildIndex) + ": " + BuildList::kFile +
                    " lists " + std::to_string(list->scenes().size()) + " scene(s)");
  return name;
}

}  // namespace

bool SceneManager::LoadScene(const std::string& name) {
  // Checked now so that an unknown name fails at the call and leaves an earlier request in place.
  // True means only that the load is queued: errors in the scene file surface at the end of the
  // frame, in the log.
  if (BuildIndexOf(name) < 0) return false;
  SceneSystem* s = System();
  if (!s) return false;
  s->Queue(name);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  const std::string name = NameForIndex(buildIndex);
  return !name.empty() && LoadScene(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  SceneSystem* s = System();
  return s && s->Load(name);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
  const std::string name = NameForIndex(buildIndex);
  return !name.empty() && LoadSceneNow(name);
}

Scene SceneManager::GetActiveScene() {
  SceneSystem* s = System();
  return s ? s->active() : Scene{};
}

int SceneManager::sceneCountInBuildSettings() {
  // Errors are collected but not logged, unlike in ReadBuildList, so this query stays quiet.
  std::vector<DataError> errors;
  return static_cast<int>(BuildList::Load(errors).scenes().size());
}

std::string SceneManager::SceneNameAt(int buildIndex) {
  std::vector<DataError> errors;
  return BuildList::Load(errors).NameAt(buildIndex);
}

int SceneManager::AddSceneLoadedListener(std::function<void(const Scene&)> listener, const Object* owner) {
  SceneSystem* s = System();
  return s ? s->AddListener(std::move(listener), owner) : 0;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  if (SceneSystem* s = System()) s->RemoveListener(id);
}

}  // namespace engine
