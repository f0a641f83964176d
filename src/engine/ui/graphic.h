// Graphic: a UI element that draws something in its rectangle (Image, Text). With
// raycastTarget it also catches presses, for itself or the handlers above it; one with no
// handler above it blocks presses from reaching what lies under it.
#pragma once

#include "engine/core/component.h"
#include "engine/render/color_target.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Painter;

class Graphic : public Component, public ColorTarget {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  // The colour drawn: color times the tint of a button's state.
  Color drawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }
  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  virtual void DrawGraphic(Painter& painter, const UiFrame& frame) = 0;

  // The UI's kept layout follows what is shown.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color tint_ = Color::white();
};

}  // namespace engine
