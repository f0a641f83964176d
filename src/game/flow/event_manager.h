// EventManager: the process-wide bus that carries the publisher SDK's answers (by exact
// event name) to the panels listening while they are shown.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace game {

// A multicast callback list. Values are immutable: Combine and Remove return new lists, so a
// list being dispatched never changes under the dispatch. Two entries are equal when they
// have the same target and the same method.
class Event_CallBack {
 public:
  using Invoker = void (*)(void* target, void* sender);
  struct Entry {
    void* target = nullptr;
    Invoker invoke = nullptr;
    bool operator==(const Entry&) const = default;
  };

  Event_CallBack() = default;
  // A callback bound to a member function `void Method(void* sender)` of target.
  template <auto Method, class T>
  static Event_CallBack Of(T& target) {
    return Event_CallBack({Entry{&target, [](void* t, void* sender) { (static_cast<T*>(t)->*Method)(sender); }}});
  }

  Event_CallBack Combine(const Event_CallBack& other) const;
  // Without the most recently added entry equal to one of other's (each of other's once).
  Event_CallBack Remove(const Event_CallBack& other) const;
  void Invoke(void* sender) const;
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  explicit Event_CallBack(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  std::vector<Entry> entries_;
};

struct EventArg {
  enum class EventType { None = 0, Video = 1, Ready = 2 };
  std::string ArgName;
  Event_CallBack CallBack;
};

class EventManager {
 public:
  static EventManager& GetInstance();

  void AddEventListener(const std::string& eventName, const Event_CallBack& listener);
  void RemoveEventListener(const std::string& eventName, const Event_CallBack& listener);
  // Calls the listeners stored when the dispatch starts, in order of registration.
  void DispatchEvent(const std::string& eventName, void* sender);

  const std::vector<EventArg>& callbackList() const { return callbackList_; }
  // Drops every listener (tests).
  void Clear() { callbackList_.clear(); }

 private:
  EventArg* Find(const std::string& eventName);
  std::vector<EventArg> callbackList_;
};

}  // namespace game
