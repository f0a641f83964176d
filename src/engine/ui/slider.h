// Slider: a value between minValue and maxValue set by pressing or dragging along its
// rectangle (left is minValue). Its fill rectangle spans from the left to the value and its
// handle sits at the value; onValueChanged runs whenever the value changes.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  float value = 0;  // write it through SetValue to notify
  Handle<RectTransform> fillRect, handleRect;
  Event<float> onValueChanged;

  // Clamps (and rounds, with wholeNumbers); handlers run only when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& e) override { Track(e.position); }
  void OnDrag(const PointerEventData& e) override { Track(e.position); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Clean(float v) const;
  void Track(Vector2 screenPoint);
  void UpdateVisuals();
};

}  // namespace engine
