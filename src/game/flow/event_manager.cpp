/*
 * Keeps one record per event name, each with an immutable callback list, and calls that list when
 * the event is dispatched. Adding and removing swap in a new list, and a record whose list runs
 * empty is dropped, so dispatching a name without listeners does nothing.
 */
#include "game/flow/event_manager.h"

#include <algorithm>

namespace game {

Event_CallBack Event_CallBack::Combine(const Event_CallBack& other) const {
  std::vector<Entry> all = entries_;
  all.insert(all.end(), other.entries_.begin(), other.entries_.end());
  return Event_CallBack(std::move(all));
}

Event_CallBack Event_CallBack::Remove(const Event_CallBack& other) const {
  std::vector<Entry> left = entries_;
  for (const Entry& gone : other.entries_) {
    // The search runs from the back: removing A from A, B, A leaves A, B. std::next(last).base()
    // turns the reverse position into the forward iterator of the same element, which erase needs.
    auto last = std::find(left.rbegin(), left.rend(), gone);
    if (last != left.rend()) left.erase(std::next(last).base());
  }
  return Event_CallBack(std::move(left));
}

void Event_CallBack::Invoke(void* sender) const {
  for (const Entry& e : entries_) e.invoke(e.target, sender);
}

EventManager& EventManager::GetInstance() {
  static EventManager eventManager;
  return eventManager;
}

EventArg* EventManager::Find(const std::string& eventName) {
  for (EventArg& arg : callbackList_)
    if (arg.ArgName == eventName) return &arg;
  return nullptr;
}

void EventManager::AddEventListener(const std::string& eventName, const Event_CallBack& listener) {
  if (listener.empty()) return;
  if (EventArg* arg = Find(eventName)) {
    arg->CallBack = arg->CallBack.Combine(listener);
  } else {
    callbackList_.push_back(EventArg{eventName, listener});
  }
}

void EventManager::RemoveEventListener(const std::string& eventName, const Event_CallBack& listener) {
  EventArg* arg = Find(eventName);
  if (!arg) return;
  arg->CallBack = arg->CallBack.Remove(listener);
  // arg points into the vector, so its distance from data() is the index to erase; arg must not be
  // used after this.
  if (arg->CallBack.empty()) callbackList_.erase(callbackList_.begin() + (arg - callbackList_.data()));
}

void EventManager::DispatchEvent(const std::string& eventName, void* sender) {
  EventArg* arg = Find(eventName);
  if (!arg) return;
  Event_CallBack snapshot = arg->CallBack;  // listeners added or removed now count from the next dispatch
  snapshot.Invoke(sender);
}

}  // namespace game
