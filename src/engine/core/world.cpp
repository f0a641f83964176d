/*
 * Owns the life cycle of objects and components and runs the frame that drives them. A new
 * component passes through Register to RefreshComponent, which sends Awake and OnEnable and queues
 * Start; only started, enabled components then get update calls through ForEachLive. Destruction
 * has two stages: Destroy marks and queues, and SweepDestroyed later runs the last handlers and
 * frees the memory. The raw pointers in the component lists therefore stay valid during handlers,
 * and the sweep purges them before it frees their targets.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/time/time.h"

namespace engine {

namespace {

// A reused buffer (from one of the world's pools) for the tree walks and queues of
// activation and destruction. Nested walks (a handler that hides or destroys more) each take
// their own; none allocates once the pool is warm.
template <class T>
class Scratch {
 public:
  explicit Scratch(std::vector<std::vector<T>>& pool) : pool_(pool) {
    if (!pool.empty()) {
      v = std::move(pool.back());
      pool.pop_back();
    }
    // A returned buffer still holds its old elements; clearing drops them but keeps the capacity.
    v.clear();
  }
  ~Scratch() { pool_.push_back(std::move(v)); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T> v;

 private:
  std::vector<std::vector<T>>& pool_;
};

World* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 1000;  // guards against a tiny fixed step at full speed
}  // namespace

// Worlds nest like a stack: the destructor puts previous_ back, so they must be destroyed in
// reverse order of creation.
World::World() : previous_(g_current) {
  g_current = this;
  Time::s_ = Time::State{};
  // A battle's deaths and timed removals (effects, dropped limbs) fit without growing.
  pendingDestroy_.reserve(64);
  destroyScratch_.emplace_back().reserve(64);  // trades places with pendingDestroy_ in the sweep
  timedDestroy_.reserve(64);
}

World::~World() {
  // The order matters: sequences stop first, then objects get their last handlers while the
  // systems and the current-world pointer still exist, and only then do the systems go.
  scheduler_.StopEverything();
  for (GameObject* root : RootObjects()) Destroy(root);
  for (auto& a : assets_) Destroy(a.get());
  SweepDestroyed();
  objects_.clear();
  assets_.clear();
  systems_.clear();
  g_current = previous_;
}

World& World::Current() {
  assert(g_current && "no World exists");
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// ---- objects ----

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  // Children of an asset are assets themselves, so a template tree stays entirely in assets_.
  const bool asset = parent && parent->gameObject()->isAsset();
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* go = owned.get();
  go->asset_ = asset;
  (asset ? assets_ : objects_).push_back(std::move(owned));
  // A child made for a tree that is being destroyed dies with it and never wakes.
  go->destroyRequested_ = parent && parent->gameObject()->destroyRequested_;
  // The flags above are set before any component is added, because Register copies
  // destroyRequested_ from the object.
  go->AddComponent<Transform>();
  if (parent) go->transform_->SetParent(parent, false);
  return go;
}

GameObject* World::CreateAsset(std::string name) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* go = owned.get();
  go->asset_ = true;
  assets_.push_back(std::move(owned));
  go->AddComponent<Transform>();
  return go;
}

// The result is a copy, so callers may create objects while walking it. Objects marked for
// destruction are still included until the sweep kills them.
std::vector<GameObject*> World::AllObjects(bool includeAssets) const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->dead_) out.push_back(o.get());
  if (includeAssets)
    for (auto& a : assets_)
      if (!a->dead_) out.push_back(a.get());
  return out;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->dead_ && !o->transform_->parent()) out.push_back(o.get());
  return out;
}

void World::DontDestroyOnLoad(GameObject* go) {
  // The flag is kept on the root, so passing any descendant preserves the whole tree.
  if (go) go->transform()->root()->gameObject()->persistent_ = true;
}

// ---- handler dispatch ----

World::ConstructionScope::ConstructionScope(World& w) : world_(w) { ++world_.constructionDepth_; }

World::ConstructionScope::~ConstructionScope() {
  // With nested scopes only the outermost one wakes the components, once everything is built.
  if (--world_.constructionDepth_ == 0) world_.WakeSuspended();
}

void World::Register(Component* c) {
  components_.push_back(c);
  if (c->handlers_ & kFixedUpdateHandler) fixedUpdaters_.push_back(c);
  if (c->handlers_ & kUpdateHandler) updaters_.push_back(c);
  if (c->handlers_ & kLateUpdateHandler) lateUpdaters_.push_back(c);
  // Only indexes already in use are extended here; TypeIndex fills a new one from components_ on
  // its first request.
  for (TypeList& t : typeIndex_)
    if (t.test && t.test(c)) t.live.push_back(c);
  // Added to an object marked for destruction: it never wakes and dies with the object.
  if (c->gameObject_->destroyRequested_) c->destroyRequested_ = true;
  if (constructionDepth_ > 0) {
    // While this flag is set RefreshComponent ignores the component, so activating its object
    // inside the scope cannot wake it early.
    c->pendingWake_ = true;
    suspended_.push_back(c);
  } else {
    RefreshComponent(c);
  }
}

void World::WakeSuspended() {
  // Swapped with a reused buffer, so the queue keeps its storage from frame to frame.
  Scratch<Component*> taken(componentScratch_);
  std::vector<Component*>& batch = taken.v;
  batch.swap(suspended_);
  // All flags are cleared before the first wake, so that an Awake which activates or enables a
  // later component of the batch can refresh it at once.
  for (Component* c : batch) c->pendingWake_ = false;
  for (Component* c : batch)
    if (!c->dead_) RefreshComponent(c);
}

// Sends whatever messages are needed to match the component's current state. notifiedEnabled_
// records the last one sent, so repeated calls do not send OnEnable or OnDisable twice in a row.
void World::RefreshComponent(Component* c) {
  if (c->pendingWake_ || c->dead_ || c->destroyRequested_) return;
  GameObject* go = c->gameObject_;
  if (!go->activeInHierarchy()) {
    if (c->notifiedEnabled_) {
      c->notifiedEnabled_ = false;
      c->OnDisable();
    }
    return;
  }
  if (!c->awoken_) {
    // Set before the call, so a refresh triggered from inside Awake does not run Awake again.
    c->awoken_ = true;
    c->Awake();
  }
  // Evaluated after Awake, which may have disabled the component, hidden its object or destroyed
  // it.
  const bool should = c->enabled_ && go->activeInHierarchy() && !c->destroyRequested_;
  if (should != c->notifiedEnabled_) {
    c->notifiedEnabled_ = should;
    if (should) c->OnEnable();
    else c->OnDisable();
  }
  // Start waits for RunPendingStarts. startQueued_ keeps a component that is disabled and enabled
  // again before then from being queued twice.
  if (c->notifiedEnabled_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(c);
  }
}

void World::RefreshTree(GameObject* root) {
  // A hidden object's sequences end, also when a parent was hidden or it moved under one.
  if (!root->activeInHierarchy()) scheduler_.StopAllOnObject(root);
  // Copy first: handlers may add components or children.
  Scratch<Component*> comps(componentScratch_);
  for (auto& c : root->components_) comps.v.push_back(c.get());
  for (Component* c : comps.v) RefreshComponent(c);
  Scratch<Transform*> children(transformScratch_);
  children.v.assign(root->transform_->children().begin(), root->transform_->children().end());
  for (Transform* child : children.v) RefreshTree(child->gameObject());
}

void World::NotifyLayerChanged(GameObject* go) {
  for (auto& s : systems_) s->LayerChanged(go);
}

void World::NotifyParentChanged(Transform* t) {
  for (auto& s : systems_) s->ParentChanged(t);
}

void World::RunPendingStarts() {
  Scratch<Component*> taken(componentScratch_);
  std::vector<Component*>& batch = taken.v;
  // Components enabled by a Start land in the emptied queue and wait for the next call.
  batch.swap(startQueue_);
  for (Component* c : batch) {
    c->startQueued_ = false;
    // One disabled since it was queued is dropped here; RefreshComponent queues it again when it
    // is next enabled.
    if (c->dead_ || c->started_ || !c->notifiedEnabled_) continue;
    c->started_ = true;
    c->Start();
  }
}

size_t World::NewTypeSlot() {
  // Slot numbers are shared by all worlds, so a world's typeIndex_ can contain slots it has never
  // filled.
  static std::atomic<size_t> next{0};
  return next++;
}

const std::vector<Component*>& World::TypeIndex(size_t slot, TypeTest test) {
  // Growing the vector may move the lists, so a returned reference should not be kept across a
  // request for another type.
  if (slot >= typeIndex_.size()) typeIndex_.resize(slot + 1);
  TypeList& t = typeIndex_[slot];
  if (!t.test) {
    t.test = test;
    for (Component* c : components_)
      if (!c->dead_ && test(c)) t.live.push_back(c);
  }
  return t.live;
}

// Components added by a handler wait for the next pass, as they would over components_.
void World::ForEachLive(const std::vector<Component*>& list, void (Component::*handler)()) {
  // The count is fixed up front, and indexing survives a reallocation when a handler adds
  // components. Nothing is erased during the pass, because removal is left to the sweep.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Checked for each component just before its call, since an earlier handler in the same pass
    // may have disabled it.
    if (!c->dead_ && c->started_ && c->notifiedEnabled_) (c->*handler)();
  }
}

// ---- the frame ----

void World::Frame(float realSeconds) {
  auto& s = Time::s_;
  if (!(realSeconds >= 0) || !std::isfinite(realSeconds)) realSeconds = 0;  // a broken clock stalls, never poisons time
  ++s.frameCount;
  // Only game time is capped; realtime below receives the full amount. For an uncapped 0.02 s
  // frame at timeScale 0.5, delta is 0.01.
  s.unscaledDelta = std::min(realSeconds, Time::maximumDeltaTime);
  s.realtime += realSeconds;
  s.delta = s.unscaledDelta * s.timeScale;
  s.time += s.delta;

  // Index loops: a system may be created while systems run.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  RunPendingStarts();
  RunFixedSteps();
  // Catches components enabled during the fixed steps, so that they start before this frame's
  // Update.
  RunPendingStarts();
  ForEachLive(updaters_, &Component::Update);
  scheduler_.ResumeTimed();
  ForEachLive(lateUpdaters_, &Component::LateUpdate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  scheduler_.ResumeEndOfFrame();
  // Swept before EndOfFrame so that the systems no longer meet what died this frame; the second
  // sweep removes what they destroy themselves.
  SweepDestroyed();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
  SweepDestroyed();
}

void World::Redraw() {
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i]->order() == SystemOrder::Render) systems_[i]->Render();
}

void World::RunFixedSteps() {
  auto& s = Time::s_;
  int steps = 0;
  // Fixed time catches up with game time in whole steps: with fixedDelta 0.02 and 0.05 s to cover,
  // two steps run and 0.01 carries over. The conditions are read again each round, so a handler
  // that sets timeScale to 0 ends the loop.
  while (s.timeScale > 0 && s.fixedDelta > 0 && s.fixedTime + s.fixedDelta <= s.time) {
    if (++steps > kMaxFixedStepsPerFrame) {
      Debug::LogWarning("fixed steps: more than 1000 in one frame, skipping ahead");
      s.fixedTime = s.time;
      break;
    }
    // Copied so that the clock and the systems use the same length even if a FixedUpdate changes
    // fixedDelta.
    const float step = s.fixedDelta;
    s.fixedTime += step;
    s.inFixedStep = true;
    ForEachLive(fixedUpdaters_, &Component::FixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(step);
    s.inFixedStep = false;
  }
}

void World::Frames(int n, float realSeconds) {
  for (int i = 0; i < n; ++i) Frame(realSeconds);
}

void World::RunFor(float realSeconds, float frameSeconds) {
  // The small margin keeps rounding in the summed frame times from causing an extra frame.
  // frameSeconds must be positive, or realtime never reaches the end.
  const double end = Time::s_.realtime + realSeconds - 1e-6;
  while (Time::s_.realtime < end) Frame(frameSeconds);
}

// ---- destruction ----

namespace {
// Lists parents before their children and appends to out without clearing it, which DestroyNow
// relies on.
void MarkTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform()->children()) MarkTree(child->gameObject(), out);
}
}  // namespace

void World::Destroy(Object* target, float delayGameSeconds) {
  if (!target || target->dead_) return;
  if (delayGameSeconds > 0) {
    // The entry holds a weak handle, so an object that dies earlier leaves nothing dangling. The
    // due time is in game time and does not approach while timeScale is 0.
    timedDestroy_.push_back({HandleBase(target), Time::s_.time + delayGameSeconds});
    return;
  }
  // An object already marked is not queued again, whether it was the target or lay inside a
  // destroyed tree.
  if (target->destroyRequested_) return;
  if (dynamic_cast<Transform*>(target)) {
    Debug::LogWarning("Destroy: a Transform cannot be destroyed on its own; destroy its object");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    Scratch<GameObject*> tree(objectScratch_);
    MarkTree(go, tree.v);
    // The whole tree is marked at once, so queries skip it from now on, but only its top is
    // queued; DestroyNow walks the tree again later.
    for (GameObject* g : tree.v) {
      g->destroyRequested_ = true;
      for (auto& c : g->components_) c->destroyRequested_ = true;
    }
  } else {
    target->destroyRequested_ = true;
  }
  pendingDestroy_.push_back(target);
}

void World::DestroyNow(Component* c) {
  if (c->dead_) return;
  if (c->notifiedEnabled_) {
    c->notifiedEnabled_ = false;
    c->OnDisable();
  }
  // A component that never woke gets no OnDestroy.
  if (c->awoken_) c->OnDestroy();
  // Stopped after the handlers, so sequences they started end as well.
  scheduler_.StopAll(c);
  c->dead_ = true;
}

void World::DestroyNow(GameObject* go) {
  if (go->dead_) return;
  // Index loops: handlers may add components to the dying objects.
  Scratch<GameObject*> scratch(objectScratch_);
  std::vector<GameObject*>& tree = scratch.v;
  MarkTree(go, tree);
  // OnDisable goes to the entire tree before the first OnDestroy, so no OnDestroy handler meets a
  // component of the tree that is still enabled from before.
  for (GameObject* g : tree) {
    g->destroyRequested_ = true;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->destroyRequested_ = true;
      if (c->notifiedEnabled_) {
        c->notifiedEnabled_ = false;
        c->OnDisable();
      }
    }
  }
  for (GameObject* g : tree)
    for (size_t i = 0; i < g->components_.size(); ++i)
      if (Component* c = g->components_[i].get(); c->awoken_ && !c->dead_) c->OnDestroy();
  // What the handlers added or moved into the tree dies with it, and so does what they moved out.
  MarkTree(go, tree);
  // Objects still in place are now listed twice, which does no harm because each step here can be
  // repeated.
  for (GameObject* g : tree) {
    scheduler_.StopAllOnObject(g);
    for (auto& c : g->components_) {
      c->destroyRequested_ = true;
      scheduler_.StopAll(c.get());
      c->dead_ = true;
    }
    g->destroyRequested_ = true;
    g->dead_ = true;
  }
  for (GameObject* g : tree) {
    Transform* parent = g->transform_->parent();
    // Only an object whose parent survives has to be unlinked. Below a dead parent the links stay,
    // as both ends are freed together.
    if (!parent || parent->gameObject()->dead_) continue;
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), g->transform_), siblings.end());
    g->transform_->parent_ = nullptr;
  }
}

void World::SweepDestroyed() {
  // The index advances only when an entry stays, because erasing moves the next one into its
  // place.
  for (size_t i = 0; i < timedDestroy_.size();) {
    TimedDestroy& t = timedDestroy_[i];
    Object* o = t.target.GetObject();
    if (!o || o->dead_) {
      timedDestroy_.erase(timedDestroy_.begin() + i);
    } else if (t.at <= Time::s_.time) {
      timedDestroy_.erase(timedDestroy_.begin() + i);
      // A due object joins pendingDestroy_ and is removed in this same sweep.
      Destroy(o);
    } else {
      ++i;
    }
  }
  if (pendingDestroy_.empty()) return;
  // Handlers may destroy more objects while a batch runs; these collect in the emptied queue and
  // are handled in the next round, until none are left.
  while (!pendingDestroy_.empty()) {
    Scratch<Object*> taken(destroyScratch_);
    std::vector<Object*>& batch = taken.v;
    batch.swap(pendingDestroy_);
    for (Object* o : batch) {
      if (o->dead_) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
      else DestroyNow(static_cast<Component*>(o));
    }
  }
  // Free what died: components first (they may be owned by live objects), then objects.
  auto dead = [](const auto& p) { return p->dead_; };
  auto deadComponent = [](Component* c) { return c->dead_; };
  // The lists of raw pointers are purged first, while dead_ can still be read from the components.
  std::erase_if(components_, deadComponent);
  std::erase_if(fixedUpdaters_, deadComponent);
  std::erase_if(updaters_, deadComponent);
  std::erase_if(lateUpdaters_, deadComponent);
  for (TypeList& t : typeIndex_) std::erase_if(t.live, deadComponent);
  std::erase_if(startQueue_, [](Component* c) { return c->dead_; });
  std::erase_if(suspended_, [](Component* c) { return c->dead_; });
  for (auto& o : objects_)
    if (!o->dead_)
      std::erase_if(o->components_, [&o](const std::unique_ptr<Component>& c) {
        // Handler counts are lowered before the component is freed, since CountHandlers still
        // needs it. Dead objects skip this because they are freed whole below.
        if (c->dead_) o->CountHandlers(c.get(), -1);
        return c->dead_;
      });
  for (auto& a : assets_)
    if (!a->dead_) std::erase_if(a->components_, dead);
  std::erase_if(objects_, dead);
  std::erase_if(assets_, dead);
}

// ---- free helpers ----

void Destroy(Object* target, float delay) {
  // Without a current world the call does nothing.
  if (World* w = World::CurrentOrNull()) w->Destroy(target, delay);
}

void DontDestroyOnLoad(GameObject* root) {
  if (World* w = World::CurrentOrNull()) w->DontDestroyOnLoad(root);
}

}  // namespace engine
