// Canvas: the root of a UI tree. A screen-space canvas covers the screen, drawn over the world
// and scaled from a reference resolution (1920x1080): with matchWidthOrHeight 0 the scale
// follows the width, with 1 the height, in between a blend (in log space); ScaleToFit takes
// whichever of the two is smaller, so the reference rectangle always fits (a tall window gets
// room above and below instead of cutting the sides off). A world-space
// canvas is a rectangle of its RectTransform's size at its transform (units times lossyScale
// = world units), drawn among the world's drawables by sortingOrder. Elements draw parents
// first, children in order; the last drawn is on top. Nested canvases draw with their root.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/render/drawable.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, ScaleToFit };

class Canvas : public Component, public Drawable {
 public:
  // Set these before the canvas is shown.
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;

  // Screen pixels per UI unit (screen-space canvases).
  float scaleFactor() const;
  // No canvas above this one.
  bool isRootCanvas() const;
  // The layout frame of this canvas when it is a root.
  UiFrame RootFrame() const;
  // Calls fn for every shown graphic under this canvas, in drawing order.
  void ForEachGraphic(const std::function<void(Graphic&, const UiFrame&)>& fn) const;

  int drawOrder() const override { return sortingOrder; }
  void Draw(Painter& painter, const View& view) override;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
