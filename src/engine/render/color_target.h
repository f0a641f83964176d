// ColorTarget: a component with a tint colour that tweens and animations may fade
// (SpriteRenderer, and the UI's Image and Text).
#pragma once

#include "engine/core/math.h"

namespace engine {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
  void SetAlpha(float alpha) {
    Color c = GetColor();
    c.a = alpha;
    SetColor(c);
  }
};

}  // namespace engine
