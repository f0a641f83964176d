// RectTransform: a UI element's rectangle, laid out in its parent element's rectangle (or the
// canvas). UI units have y up; anchors are fractions of the parent (0, 0 bottom-left), the
// pivot is a fraction of the element, anchoredPosition runs from the anchors' reference point
// to the pivot, and sizeDelta is the size beyond the anchors' span. The object's Transform
// adds its local scale (around the pivot); its position and rotation are not used.
#pragma once

#include "engine/core/component.h"
#include "engine/render/affine2.h"
#include "engine/render/rect.h"

namespace engine {

class Canvas;

// Where an element is: its rectangle in its own units (the pivot at 0, 0) and the map from
// those units to screen pixels (from the top-left).
struct UiFrame {
  Rect rect;
  Affine2 toScreen;
  bool onCanvas = false;  // under a canvas that is laid out (otherwise nothing is drawn)
  bool inWorld = false;   // under a world-space canvas: its size follows the camera's zoom

  Rect screenRect() const { return Rect::FromCorners(toScreen.Apply(rect.min()), toScreen.Apply(rect.max())); }
  float pixelsPerUnit() const { return toScreen.ScaleY(); }
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // Own rectangle in own units: (-pivot * size, size).
  Rect rect() const;
  UiFrame frame() const;
  // The frame of this element inside a parent frame.
  UiFrame FrameIn(const UiFrame& parent) const;
  Rect screenRect() const { return frame().screenRect(); }
  // The pivot in screen pixels from the top-left.
  Vector2 screenPosition() const;
  // Moves the element (through anchoredPosition) so its pivot is at this screen point.
  void SetScreenPosition(Vector2 screenPixels);
  // The outermost canvas above (or on) this element, or nullptr.
  Canvas* rootCanvas() const;

  void OnEnable() override;
  void OnDisable() override;

  // Animations move an element by its anchored position.
 private:
  UiFrame ParentFrame() const;
};

}  // namespace engine
