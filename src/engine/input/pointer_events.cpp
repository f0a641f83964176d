/*
 * Queues pointer events for the UI and picks the one pointer that drives Input. Push does both:
 * FeedPrimary passes the event on if it belongs to the primary pointer, then the event waits in
 * the queue for TakeAll. The queue, primary id and push count share one static State.
 */
#include "engine/input/pointer_events.h"

#include <algorithm>
#include <optional>

#include "engine/input/input.h"

namespace engine {

namespace {

// Nobody may be taking events (no UI in the scene): old ones are dropped past this many.
constexpr size_t kMaxQueued = 1024;

struct State {
  std::vector<PointerEvent> queue;
  std::optional<int64_t> primary;
  uint64_t pushed = 0;
};

State& S() {
  static State s;
  return s;
}

void FeedPrimary(const PointerEvent& e) {
  State& s = S();
  if (e.phase == PointerPhase::Down && !s.primary) s.primary = e.id;
  // Other pointers stop here. A finger already down does not take over when the primary one lifts;
  // that needs a new Down.
  if (s.primary != e.id) return;
  const bool held = e.phase != PointerPhase::Up;
  Input::SetPointer(e.position, held);
  if (!held) s.primary.reset();
}

}  // namespace

void PointerEvents::Push(PointerEvent event) {
  FeedPrimary(event);
  ++S().pushed;
  auto& q = S().queue;
  if (q.size() >= kMaxQueued) q.erase(q.begin());
  q.push_back(event);
}

void PointerEvents::Hover(Vector2 position) {
  if (!S().primary) Input::SetPointer(position, false);
}

std::vector<PointerEvent> PointerEvents::TakeAll() {
  std::vector<PointerEvent> out;
  out.swap(S().queue);
  return out;
}

void PointerEvents::Reset() { S() = State{}; }

const std::vector<PointerEvent>& PointerEvents::queued() { return S().queue; }
uint64_t PointerEvents::pushedCount() { return S().pushed; }
void PointerEvents::DropNewest(uint64_t n) {
  auto& q = S().queue;
  // Capped so the size cannot wrap below zero; pushed stays as it was.
  q.resize(q.size() - std::min<uint64_t>(n, q.size()));
}
std::optional<int64_t> PointerEvents::primary() { return S().primary; }
void PointerEvents::SetPrimary(std::optional<int64_t> id) { S().primary = id; }

}  // namespace engine
