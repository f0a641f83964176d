/*
 * Keeps value within its range and mirrors it in the anchors of the fill and handle. A press or
 * drag goes through Track, which turns the pointer's x into a fraction, then through
 * SetNormalizedValue and SetValue, where Clean limits it and listeners hear of a real change.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_COMPONENT(Slider, ENGINE_FIELD(Slider, minValue), ENGINE_FIELD(Slider, maxValue),
                 ENGINE_FIELD(Slider, wholeNumbers), ENGINE_FIELD(Slider, interactable), ENGINE_FIELD(Slider, value),
                 ENGINE_FIELD(Slider, fillRect), ENGINE_FIELD(Slider, handleRect));

float Slider::Clean(float v) const {
  // The ends may be given in reverse, but std::clamp needs them in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN and both infinities become the low end.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clean(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  // Compared after cleaning, so a drag that rounds to the same whole number notifies nobody.
  if (value != before) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for a reversed range too: from 10 to 0, value 4 gives -6 / -10 = 0.6.
  return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void Slider::Track(Vector2 screenPoint) {
  if (!interactable) return;
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->screenRect();
  if (r.width <= 0) return;
  SetNormalizedValue((screenPoint.x - r.x) / r.width);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

void Slider::OnEnable() {
  UiSystem::MarkChanged(*this);
  SetValueWithoutNotify(value);
}
void Slider::OnDisable() { UiSystem::MarkChanged(*this); }

}  // namespace engine
