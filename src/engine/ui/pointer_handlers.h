// Pointer handlers: UI components that react to a press, a drag or a release. The UI finds
// the topmost raycast target under a press and sends each event to the nearest component of
// each kind on that object or above it.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

struct PointerEventData {
  int64_t pointerId = 0;
  Vector2 position;       // screen pixels from the top-left
  Vector2 pressPosition;  // where this press began
  Vector2 delta;          // since the last event of this pointer
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  // The press that reached OnPointerDown ended (wherever the pointer is now).
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // The pointer that was pressed on this component moved.
  virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
