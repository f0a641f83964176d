// World: every live object, the main loop's phases and the engine systems (physics, rendering,
// scenes) that hook into them. Exactly one World is current at a time; the static helpers
// (GameObject::Find, Destroy, Instantiate, Time) act on it.
//
// One frame, World::Frame(realSeconds):
//   clock -> systems' BeginFrame (UI pointer events) -> pending Starts
//   -> fixed steps (FixedUpdate, systems' FixedStep, messages)
//   -> pending Starts -> Update -> coroutines -> LateUpdate -> systems' Render
//   -> end-of-frame waits -> deferred destruction -> systems' EndOfFrame (scene loads)
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/coroutine_scheduler.h"
#include "engine/core/game_object.h"

namespace engine {

// An engine module hooked into the main loop.
// The engine's systems in the order their hooks run each frame, whichever was created first:
// pointer events and web results before any Update, physics steps, drawing then sound, scene loads
// at the end of the frame.
enum class SystemOrder { Ui, Web, Physics, Render, Audio, Scenes, Resources, Other };

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual SystemOrder order() const { return SystemOrder::Other; }
  // Start of a frame, after the clock moved and before any Start or Update.
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*seconds*/) {}
  virtual void Render() {}
  virtual void EndOfFrame() {}
  virtual void LayerChanged(GameObject*) {}
  virtual void ParentChanged(Transform*) {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // Runs one frame with this much real time elapsed since the last one.
  void Frame(float realSeconds);
  // Draws the current picture again without running a frame (a paused replay's controls
  // changed): only the drawing systems run, so nothing of the game moves.
  void Redraw();
  // Runs n frames of 1/60 s each (tests and headless runs).
  void Frames(int n, float realSeconds = 1.f / 60.f);
  // Runs frames of 1/60 s until this many real seconds have passed.
  void RunFor(float realSeconds, float frameSeconds = 1.f / 60.f);

  // A new active object with only a Transform. Components added to it wake at once, unless
  // the object is marked for destruction: then they never wake.
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  // An inert template object (prefabs); see GameObject::isAsset.
  GameObject* CreateAsset(std::string name);

  // While alive, new components are not woken; at the end, everything created in the scope
  // gets Awake/OnEnable in creation order (scene loading and Instantiate build whole trees).
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& w);
    ~ConstructionScope();

   private:
    World& world_;
  };

  void Destroy(Object* target, float delayGameSeconds = 0);
  // Runs deferred destruction now. Only between frames or from a system's EndOfFrame (a scene
  // load: the old scene's OnDestroy runs before the new scene wakes), never inside handlers.
  void FlushDestroyed() { SweepDestroyed(); }
  void DontDestroyOnLoad(GameObject* root);
  bool IsPersistent(const GameObject* root) const { return root->persistent_; }

  // Live objects, in creation order (assets excluded unless asked).
  std::vector<GameObject*> AllObjects(bool includeAssets = false) const;
  std::vector<GameObject*> RootObjects() const;
  // The first live object (assets excluded), in creation order, for which pred is true;
  // unlike a walk of AllObjects, nothing is copied.
  template <class F>
  GameObject* FirstObject(F&& pred) const {
    for (const auto& o : objects_)
      if (!o->dead_ && pred(o.get())) return o.get();
    return nullptr;
  }
  const std::vector<Component*>& AllComponents() const { return components_; }
  // Live components that are a T (subclasses too), in creation order, inactive and destroyed
  // ones included. The index is built on the first call for T and kept up to date after.
  template <class T>
  const std::vector<Component*>& ComponentsOfType();

  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    const SystemOrder order = raw->order();
    auto at = std::find_if(systems_.begin(), systems_.end(), [&](const auto& s) { return s->order() > order; });
    systems_.insert(at, std::move(system));
    return raw;  // cppcheck-suppress returnDanglingLifetime ; the list owns it now
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  template <class T>
  T& GetOrCreateSystem() {
    if (T* t = GetSystem<T>()) return *t;
    return *AddSystem(std::make_unique<T>());
  }
  const std::vector<std::unique_ptr<WorldSystem>>& systems() const { return systems_; }

  CoroutineScheduler& coroutines() { return scheduler_; }

  // Called by GameObject/Component when state changes.
  void RefreshComponent(Component* c);
  void RefreshTree(GameObject* root);
  void NotifyLayerChanged(GameObject* go);
  void NotifyParentChanged(Transform* t);

 private:
  friend class GameObject;
  void Register(GameObject* go);
  void Register(Component* c);
  void WakeSuspended();
  void RunPendingStarts();
  void RunFixedSteps();
  void ForEachLive(const std::vector<Component*>& list, void (Component::*handler)());
  using TypeTest = bool (*)(const Component*);
  static size_t NewTypeSlot();
  const std::vector<Component*>& TypeIndex(size_t slot, TypeTest test);
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  void SweepDestroyed();

  struct TimedDestroy {
    HandleBase target;
    double at;
  };

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> assets_;
  std::vector<Component*> components_;
  // Subsets of components_ (same order) whose class overrides the handler.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  struct TypeList {
    TypeTest test = nullptr;
    std::vector<Component*> live;
  };
  std::vector<TypeList> typeIndex_;  // by slot; test is null until a slot is first asked for
  // Spare buffers for tree walks and queue swaps (see Scratch in world.cpp).
  std::vector<std::vector<Component*>> componentScratch_;
  std::vector<std::vector<Transform*>> transformScratch_;
  std::vector<std::vector<GameObject*>> objectScratch_;
  std::vector<std::vector<Object*>> destroyScratch_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> suspended_;
  std::vector<Object*> pendingDestroy_;
  std::vector<TimedDestroy> timedDestroy_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  CoroutineScheduler scheduler_;
  int constructionDepth_ = 0;
  World* previous_ = nullptr;
};

// Destroying, keeping across scene loads and copying, on the current world.
void Destroy(Object* target, float delayGameSeconds = 0);
inline void Destroy(const HandleBase& target, float delay = 0) { Destroy(target.GetObject(), delay); }
void DontDestroyOnLoad(GameObject* root);
// Deep copy of a tree, on its own, under a parent or at a pose (instantiate.cpp).
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, float angleDegrees = 0,
                        Transform* parent = nullptr);

template <class T>
const std::vector<Component*>& World::ComponentsOfType() {
  static const size_t slot = NewTypeSlot();
  return TypeIndex(slot, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}

template <class T>
T* FindObjectOfType() {
  for (Component* c : World::Current().ComponentsOfType<T>())
    if (!c->destroyRequested() && c->gameObject()->activeInHierarchy()) return dynamic_cast<T*>(c);
  return nullptr;
}
// Fills out (cleared first) with the active T objects; reusing one vector allocates nothing.
template <class T>
void FindObjectsOfType(std::vector<T*>& out) {
  out.clear();
  for (Component* c : World::Current().ComponentsOfType<T>())
    if (!c->destroyRequested() && c->gameObject()->activeInHierarchy()) out.push_back(dynamic_cast<T*>(c));
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  out.reserve(World::Current().ComponentsOfType<T>().size());
  FindObjectsOfType(out);
  return out;
}

}  // namespace engine
