// CoroutineScheduler: the running sequences of one World and when each resumes.
#pragma once

#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace engine {

class Component;

class CoroutineScheduler {
 public:
  CoroutineScheduler();
  ~CoroutineScheduler();

  // Runs the sequence up to its first wait, then keeps it until it ends.
  CoroutineId Start(Coroutine routine, Component* owner);
  void Stop(CoroutineId id);
  void StopAll(const Component* owner);
  void StopAllOnObject(const Object* gameObject);
  void StopEverything();
  bool IsRunning(CoroutineId id) const;
  size_t count() const { return entries_.size(); }

  // Resumes sequences waiting on frames, game time or real time (after Update).
  void ResumeTimed();
  // Resumes sequences waiting for the end of the frame.
  void ResumeEndOfFrame();

  // Used by the awaitables while a sequence runs.
  static CoroutineScheduler* current();
  CoroutineId StartChild(Coroutine::handle_type child);
  CoroutineId runningId() const { return running_; }

 private:
  struct Entry {
    CoroutineId id;
    Coroutine::handle_type handle;
    HandleBase owner;
    const Object* ownerObject;  // the owner's GameObject, for deactivation
    bool cancelled = false;
    bool finished = false;
  };
  bool Ready(const Entry& e, bool endOfFrame) const;
  void Resume(size_t index);
  void Sweep();
  Entry* FindEntry(CoroutineId id);
  const Entry* FindEntry(CoroutineId id) const;

  std::vector<Entry> entries_;
  CoroutineId nextId_ = 1;
  CoroutineId running_ = 0;
  int depth_ = 0;
};

}  // namespace engine
