#include "engine/core/coroutine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace engine {

namespace {
CoroutineScheduler* g_running = nullptr;  // the scheduler whose sequence runs right now
}

// Room for the sequences a battle keeps going at once (every limb's flash and rests).
CoroutineScheduler::CoroutineScheduler() { entries_.reserve(512); }

CoroutineScheduler::~CoroutineScheduler() {
  StopEverything();
  Sweep();
}

CoroutineScheduler* CoroutineScheduler::current() { return g_running; }

CoroutineId CoroutineScheduler::Start(Coroutine routine, Component* owner) {
  auto h = routine.release();
  if (!h) return 0;
  if (owner && !owner->gameObject()->activeInHierarchy()) {
    Debug::LogWarning("StartCoroutine: \"" + owner->gameObject()->name + "\" is inactive; the sequence does not start");
    h.destroy();
    return 0;
  }
  const CoroutineId id = nextId_++;
  entries_.push_back(Entry{id, h, HandleBase(owner), owner ? owner->gameObject() : nullptr});
  Resume(entries_.size() - 1);
  return id;
}

CoroutineId CoroutineScheduler::StartChild(Coroutine::handle_type child) {
  const Entry* parent = FindEntry(running_);
  Component* owner = parent ? static_cast<Component*>(parent->owner.GetObject()) : nullptr;
  const CoroutineId id = nextId_++;
  entries_.push_back(Entry{id, child, HandleBase(owner), parent ? parent->ownerObject : nullptr});
  Resume(entries_.size() - 1);
  return id;
}

bool CoroutineScheduler::IsRunning(CoroutineId id) const {
  const Entry* e = FindEntry(id);
  return e && !e->finished && !e->cancelled;
}

CoroutineScheduler::Entry* CoroutineScheduler::FindEntry(CoroutineId id) {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

const CoroutineScheduler::Entry* CoroutineScheduler::FindEntry(CoroutineId id) const {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

void CoroutineScheduler::Stop(CoroutineId id) {
  if (Entry* e = FindEntry(id)) e->cancelled = true;
  Sweep();
}

void CoroutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner.GetObject() == owner) e.cancelled = true;
  Sweep();
}

void CoroutineScheduler::StopAllOnObject(const Object* gameObject) {
  for (auto& e : entries_)
    if (e.ownerObject == gameObject) e.cancelled = true;
  Sweep();
}

void CoroutineScheduler::StopEverything() {
  for (auto& e : entries_) e.cancelled = true;
  Sweep();
}

bool CoroutineScheduler::Ready(const Entry& e, bool endOfFrame) const {
  if (e.cancelled || e.finished) return false;
  const WaitState& w = e.handle.promise().wait;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  if (Time::frameCount() <= w.afterFrame) return false;
  switch (w.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return Time::timeAsDouble() >= w.until - 1e-9;
    case WaitKind::RealTime: return Time::realtimeAsDouble() >= w.until - 1e-9;
    case WaitKind::Child: return !IsRunning(w.child);
    default: return false;
  }
}

void CoroutineScheduler::Resume(size_t index) {
  Entry& e = entries_[index];
  // An owner destroyed without StopAll (a plain component deleted) ends its sequences.
  if (e.ownerObject && !e.owner) {
    e.cancelled = true;
    return;
  }
  const CoroutineId id = e.id;
  auto handle = e.handle;
  handle.promise().wait = WaitState{};
  CoroutineScheduler* outer = g_running;
  const CoroutineId outerId = running_;
  g_running = this;
  running_ = id;
  ++depth_;
  handle.resume();
  --depth_;
  running_ = outerId;
  g_running = outer;
  if (Entry* after = FindEntry(id); after && handle.done()) after->finished = true;
}

void CoroutineScheduler::ResumeTimed() {
  // Sequences started during this pass wait for the next one.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i)
    if (Ready(entries_[i], false)) Resume(i);
  // A child that ended lets its parent go on within the same pass.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].handle.promise().wait.kind == WaitKind::Child && Ready(entries_[i], false)) Resume(i);
  Sweep();
}

void CoroutineScheduler::ResumeEndOfFrame() {
  const size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i)
    if (Ready(entries_[i], true)) Resume(i);
  Sweep();
}

void CoroutineScheduler::Sweep() {
  if (depth_ > 0) return;  // never free a frame while a sequence runs
  for (auto& e : entries_)
    if (e.cancelled || e.finished) {
      if (e.handle) e.handle.destroy();
      e.handle = {};
    }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

// ---- frame pool ----

namespace {

// Frames up to 2 KiB, in 64-byte size classes; larger ones go to the heap. The address
// sanitizer sees every frame on its own, so use-after-free in a sequence is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kFramesPerBlock = 16;  // a class grows by this many frames at once

struct FreeFrame {
  FreeFrame* next;
};

// Per thread, so sequences run on a worker thread need no lock; blocks are kept for reuse.
thread_local FreeFrame* t_free[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
  const std::size_t k = ClassOf(size);
  if (!kPoolFrames || k >= kClasses) return ::operator new(size);
  if (!t_free[k]) {
    // A block of frames at once: a new high of sequences running together (a hit's cooldowns
    // on every fighter) allocates once in many, not once per frame.
    const std::size_t bytes = (k + 1) * kClassBytes;
    auto* block = static_cast<char*>(::operator new(kFramesPerBlock* bytes));
    for (std::size_t i = kFramesPerBlock; i-- > 0;) {
      auto* f = reinterpret_cast<FreeFrame*>(block + i * bytes);
      f->next = t_free[k];
      t_free[k] = f;
    }
  }
  FreeFrame* f = t_free[k];
  t_free[k] = f->next;
  return f;
}

void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t k = ClassOf(size);
  if (!kPoolFrames || k >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = t_free[k];
  t_free[k] = f;
}

// ---- awaitables ----

void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("sequence ended by an error: ") + ex.what());
  } catch (...) {
    Debug::LogError("sequence ended by an unknown error");
  }
}

bool Coroutine::await_suspend(handle_type parent) {
  CoroutineScheduler* s = CoroutineScheduler::current();
  if (!s) return false;
  const CoroutineId child = s->StartChild(release());
  if (!s->IsRunning(child)) return false;  // ended without waiting: go straight on
  parent.promise().wait = WaitState{WaitKind::Child, 0, Time::frameCount() - 1, child};
  return true;
}

namespace detail {
void SuspendOn(Coroutine::handle_type h, WaitKind kind, double seconds) {
  WaitState w{kind, 0, Time::frameCount(), 0};
  if (kind == WaitKind::GameTime) w.until = Time::timeAsDouble() + seconds;
  if (kind == WaitKind::RealTime) w.until = Time::realtimeAsDouble() + seconds;
  h.promise().wait = w;
}
}  // namespace detail

}  // namespace engine
