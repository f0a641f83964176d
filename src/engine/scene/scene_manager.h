// SceneManager: one scene at a time, loaded by name or build index (settings/build.json).
//
// LoadScene queues the load; it happens at the end of the frame (also at time scale 0): the
// new scene's objects are built, then every root object not marked DontDestroyOnLoad is
// destroyed (OnDisable/OnDestroy), then the new objects wake (Awake/OnEnable) and the
// sceneLoaded listeners run; Start follows on the next frame. A scene whose file has errors
// is not loaded at all: the errors go to the log and the current scene stays.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Object;

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
};

class SceneManager {
 public:
  // Queues a load for the end of this frame. False, with an error line, when the build list
  // has no such scene; the last request of a frame wins.
  static bool LoadScene(const std::string& name);
  static bool LoadScene(int buildIndex);
  // Loads at once (start-up, tools, tests), never from inside a handler. False when the scene
  // is unknown or its file has errors (logged); the current scene then stays.
  static bool LoadSceneNow(const std::string& name);
  static bool LoadSceneNow(int buildIndex);

  // The loaded scene; invalid (build index -1) before the first load.
  static Scene GetActiveScene();
  static int sceneCountInBuildSettings();
  // The name at a build index, "" when out of range.
  static std::string SceneNameAt(int buildIndex);

  // Runs after every load, once the new objects have woken. With an owner, the listener is
  // dropped when the owner is destroyed. Returns an id for RemoveSceneLoadedListener.
  static int AddSceneLoadedListener(std::function<void(const Scene&)> listener, const Object* owner = nullptr);
  static void RemoveSceneLoadedListener(int id);
};

}  // namespace engine
