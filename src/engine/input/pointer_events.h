// PointerEvents: presses, drags and releases of every pointer (the mouse and each finger), in
// screen pixels from the top-left. The window backend and automation push them; the UI takes
// them at the start of each frame. Pushing also keeps Input's primary pointer up to date.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  int64_t id = 0;
  PointerPhase phase = PointerPhase::Down;
  Vector2 position;
};

class PointerEvents {
 public:
  static constexpr int64_t kMouse = -1;
  // Queues the event; the first pointer down (until it is released) is Input's pointer.
  static void Push(PointerEvent event);
  static void Down(int64_t id, Vector2 position) { Push({id, PointerPhase::Down, position}); }
  static void Move(int64_t id, Vector2 position) { Push({id, PointerPhase::Move, position}); }
  static void Up(int64_t id, Vector2 position) { Push({id, PointerPhase::Up, position}); }
  // The mouse moved with no button held: only Input's pointer position changes.
  static void Hover(Vector2 position);
  // Everything queued since the last call, oldest first.
  static std::vector<PointerEvent> TakeAll();
  // Forgets queued events and pressed pointers (tests, scene resets).
  static void Reset();

  // Replays: the events queued so far this frame, and the pointer that is Input's, so playback
  // can set the live ones aside and deliver the recorded ones instead.
  static const std::vector<PointerEvent>& queued();
  // Pushes since start-up (events of this frame: those since the count before the platform ran).
  static uint64_t pushedCount();
  // Takes back the newest n queued events (at most all of them).
  static void DropNewest(uint64_t n);
  static std::optional<int64_t> primary();
  static void SetPrimary(std::optional<int64_t> id);
};

}  // namespace engine
