// The fight's event channel: order, and what a listener may do to the list during a raise.
#include "game/fight/event_channel.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::EventChannel;
using game::EventSubscription;

// Each test has its own event types, so no listener of one test is heard by another.
template <int N>
struct Ping {
  int value;
};

struct Log {
  std::string calls;
  std::list<std::pair<std::string*, char>> names;  // the listeners' contexts, stable in place
};

template <class E>
EventSubscription Note(Log& log, int rank, char name) {
  auto& ctx = log.names.emplace_back(&log.calls, name);
  return EventChannel<E>::Subscribe(rank, &ctx, [](void* s, const E&) {
    auto* c = static_cast<std::pair<std::string*, char>*>(s);
    *c->first += c->second;
  });
}

TEST(EventChannelTest, ARaiseWithNoListenerDoesNothingAndListenersRunByRankThenBySubscription) {
  using E = Ping<1>;
  EventChannel<E>::Raise({1});  // never subscribed: no hub at all
  Log log;
  auto b = Note<E>(log, 20, 'b');
  auto a = Note<E>(log, 10, 'a');
  auto c = Note<E>(log, 20, 'c');
  auto first = Note<E>(log, 0, '0');
  EventChannel<E>::Raise({1});
  EXPECT_EQ(log.calls, "0abc");
  EXPECT_EQ(EventChannel<E>::ListenerCount(), 4);
  b.reset();
  a = EventSubscription();  // moving over a subscription drops the one it held
  log.calls.clear();
  EventChannel<E>::Raise({1});
  EXPECT_EQ(log.calls, "0c");
  first.reset();
  c.reset();
  EXPECT_EQ(EventChannel<E>::ListenerCount(), 0);
  log.calls.clear();
  EventChannel<E>::Raise({1});
  EXPECT_EQ(log.calls, "");
}

// A listener whose life ends with the object that holds the subscription.
struct Counter {
  int heard = 0;
  EventSubscription sub;
  void On(const Ping<2>& p) { heard += p.value; }
  Counter() : sub(EventChannel<Ping<2>>::Subscribe<&Counter::On>(0, this)) {}
};

TEST(EventChannelTest, ADestroyedListenerIsNotCalled) {
  auto counter = std::make_unique<Counter>();
  EventChannel<Ping<2>>::Raise({3});
  EXPECT_EQ(counter->heard, 3);
  counter.reset();
  EXPECT_EQ(EventChannel<Ping<2>>::ListenerCount(), 0);
  EventChannel<Ping<2>>::Raise({3});  // would touch freed memory if the entry stayed
}

struct Dropper {
  std::string* log;
  char name;
  EventSubscription self;
  EventSubscription* victim = nullptr;        // dropped by this listener when it hears the event
  std::unique_ptr<Dropper>* owner = nullptr;  // destroyed by this listener
  bool subscribeLate = false;
  EventSubscription late;
  void On(const Ping<3>&) {
    *log += name;
    if (victim) victim->reset();
    if (subscribeLate && !late)
      late = EventChannel<Ping<3>>::Subscribe(-100, log,
                                              [](void* s, const Ping<3>&) { *static_cast<std::string*>(s) += 'L'; });
    if (owner) owner->reset();
  }
};

TEST(EventChannelTest, ListenersDroppedOrAddedDuringARaiseTakeEffectAtOnceOrAtTheNextRaise) {
  std::string log;
  auto make = [&](char name, int rank) {
    auto d = std::make_unique<Dropper>();
    d->log = &log;
    d->name = name;
    d->self = EventChannel<Ping<3>>::Subscribe<&Dropper::On>(rank, d.get());
    return d;
  };
  auto a = make('a', 1);
  auto b = make('b', 2);
  auto c = make('c', 3);
  auto d = make('d', 4);
  a->victim = &c->self;     // a drops c before c's turn: c is skipped
  b->owner = &b;            // b destroys itself while it is being called
  a->subscribeLate = true;  // the late one (rank -100) is heard from the next raise on
  EventChannel<Ping<3>>::Raise({0});
  EXPECT_EQ(log, "abd");
  log.clear();
  EventChannel<Ping<3>>::Raise({0});
  EXPECT_EQ(log, "Lad");
  EXPECT_EQ(EventChannel<Ping<3>>::ListenerCount(), 3);
}

struct Nested {
  std::string* log;
  EventSubscription sub;
  void On(const Ping<4>& p) {
    *log += std::to_string(p.value);
    if (p.value < 2) EventChannel<Ping<4>>::Raise({p.value + 1});
  }
};

TEST(EventChannelTest, ANestedRaiseRunsWholeBeforeTheOuterOneGoesOn) {
  std::string log;
  Nested n{&log, {}};
  n.sub = EventChannel<Ping<4>>::Subscribe<&Nested::On>(0, &n);
  Log after;
  auto tail = Note<Ping<4>>(after, 1, 't');
  EventChannel<Ping<4>>::Raise({0});
  EXPECT_EQ(log, "012");
  EXPECT_EQ(after.calls, "ttt");
}

}  // namespace
