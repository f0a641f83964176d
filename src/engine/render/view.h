// View: how world units map onto the pixels of what is being drawn (an orthographic camera
// centred on `center` showing 2 * halfHeight world units from the bottom to the top).
#pragma once

#include "engine/core/math.h"
#include "engine/render/affine2.h"

namespace engine {

struct View {
  Vector2 center;
  float halfHeight = 5;
  int width = 1920, height = 1080;  // pixels

  float pixelsPerUnit() const { return halfHeight > 0 ? height / (2 * halfHeight) : 0; }
  // Pixels from the top-left.
  Vector2 WorldToScreen(Vector2 w) const {
    const float ppu = pixelsPerUnit();
    return {width * 0.5f + (w.x - center.x) * ppu, height * 0.5f - (w.y - center.y) * ppu};
  }
  Vector2 ScreenToWorld(Vector2 s) const {
    const float ppu = pixelsPerUnit();
    if (ppu <= 0) return center;
    return {center.x + (s.x - width * 0.5f) / ppu, center.y - (s.y - height * 0.5f) / ppu};
  }
  // World units to screen pixels as a map.
  Affine2 WorldToScreenMap() const {
    const float ppu = pixelsPerUnit();
    return {ppu, 0, 0, -ppu, width * 0.5f - center.x * ppu, height * 0.5f + center.y * ppu};
  }
};

}  // namespace engine
