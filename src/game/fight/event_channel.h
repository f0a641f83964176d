// EventChannel<E>: one synchronous listener list per event type. The fight raises what happened;
// the floors above listen. A raise with no listener is one load and a branch.
//
// Order: listeners run by ascending rank, equal ranks in the order they subscribed. Ranks are
// given by the listening floor (game/show/listen_order.h, game/flow/listen_order.h), so the
// order of effects inside one hit or one death is written down once, not left to load order.
//
// What is allowed during a raise: a listener may unsubscribe itself or any other (a dropped one
// is skipped from then on), subscribe (it hears the next raise, not this one), and raise this or
// another event (nested raises see the same rules).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {

// A subscription; unsubscribes when it goes. Move-only, so a listener holds it as a member and
// nothing dangles after the listener is destroyed.
class EventSubscription {
 public:
  EventSubscription() = default;
  EventSubscription(void (*drop)(uint32_t), uint32_t id) : drop_(drop), id_(id) {}
  EventSubscription(EventSubscription&& o) noexcept : drop_(o.drop_), id_(o.id_) { o.drop_ = nullptr; }
  EventSubscription& operator=(EventSubscription&& o) noexcept {
    if (this != &o) {
      reset();
      drop_ = o.drop_;
      id_ = o.id_;
      o.drop_ = nullptr;
    }
    return *this;
  }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  ~EventSubscription() { reset(); }

  void reset() {
    if (drop_) drop_(id_);
    drop_ = nullptr;
  }
  explicit operator bool() const { return drop_ != nullptr; }

 private:
  void (*drop_)(uint32_t) = nullptr;
  uint32_t id_ = 0;
};

template <class E>
class EventChannel {
 public:
  using Handler = void (*)(void* self, const E& event);

  static void Raise(const E& event) {
    if (!hub_ || hub_->live == 0) return;
    RaiseToListeners(event);
  }

  // Hears every raise of E until the subscription goes. `self` is handed back to the handler.
  [[nodiscard]] static EventSubscription Subscribe(int rank, void* self, Handler handler) {
    if (!hub_) hub_ = new Hub;  // never freed: subscriptions may outlive static destruction
    Hub& h = *hub_;
    const uint32_t id = ++h.lastId;
    const Entry e{rank, id, self, handler};
    if (h.depth > 0) {
      h.pending.push_back(e);
    } else {
      Insert(h, e);
    }
    ++h.live;
    return EventSubscription(&Drop, id);
  }

  // Member-function convenience: Subscribe<&T::OnHit>(rank, this).
  template <auto Method, class T>
  [[nodiscard]] static EventSubscription Subscribe(int rank, T* self) {
    return Subscribe(rank, self, [](void* s, const E& e) { (static_cast<T*>(s)->*Method)(e); });
  }

  static int ListenerCount() { return hub_ ? hub_->live : 0; }

 private:
  struct Entry {
    int rank;
    uint32_t id;
    void* self;
    Handler handler;  // null once dropped during a raise
  };
  struct Hub {
    std::vector<Entry> entries;  // by rank, then id
    std::vector<Entry> pending;  // subscribed during a raise
    uint32_t lastId = 0;
    int live = 0;
    int depth = 0;
    bool dropped = false;
  };

  static void Insert(Hub& h, const Entry& e) {
    auto at = std::upper_bound(h.entries.begin(), h.entries.end(), e,
                               [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
    h.entries.insert(at, e);
  }

  static void RaiseToListeners(const E& event) {
    Hub& h = *hub_;
    ++h.depth;
    // By index: the list does not grow or move during a raise (new ones wait in pending).
    for (size_t i = 0; i < h.entries.size(); ++i) {
      const Entry& e = h.entries[i];
      if (e.handler) e.handler(e.self, event);
    }
    if (--h.depth == 0) Settle(h);
  }

  static void Settle(Hub& h) {
    if (h.dropped) {
      std::erase_if(h.entries, [](const Entry& e) { return !e.handler; });
      h.dropped = false;
    }
    for (const Entry& e : h.pending) Insert(h, e);
    h.pending.clear();
  }

  static void Drop(uint32_t id) {
    Hub& h = *hub_;
    auto match = [id](const Entry& e) { return e.id == id && e.handler; };
    if (auto it = std::find_if(h.pending.begin(), h.pending.end(), match); it != h.pending.end()) {
      h.pending.erase(it);
      --h.live;
      return;
    }
    auto it = std::find_if(h.entries.begin(), h.entries.end(), match);
    if (it == h.entries.end()) return;
    --h.live;
    if (h.depth > 0) {
      it->handler = nullptr;
      h.dropped = true;
    } else {
      h.entries.erase(it);
    }
  }

  static inline Hub* hub_ = nullptr;
};

}  // namespace game
