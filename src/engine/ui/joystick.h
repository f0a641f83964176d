// Joystick: the on-screen stick. Dragging the knob (handle) inside the base (background)
// writes Input's axes axisX and axisY (source "joystick") in -1..1; values under deadZone
// read 0. A dynamic joystick puts its base under the finger where a press lands anywhere in
// its own rectangle, and drags the base along when the finger goes past the rim. Releasing
// (or hiding the joystick) centres the knob and writes 0.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Joystick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  std::string axisX = "Horizontal", axisY = "Vertical";
  float deadZone = 0;     // 0..1 of the base's radius
  float handleRange = 1;  // how far the knob travels, in base radii
  bool dynamic = false;
  bool interactable = true;
  Handle<RectTransform> background;  // none: this object's rectangle
  Handle<RectTransform> handle;

  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vector2 Direction() const { return value_; }
  bool isHeld() const { return held_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  RectTransform* Base() const;
  void SetValue(Vector2 v);
  bool held_ = false;
  Vector2 value_;
};

}  // namespace engine
