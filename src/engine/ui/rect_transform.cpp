/*
 * Computes where an element lies by walking up the hierarchy: frame asks ParentFrame for the
 * nearest RectTransform above, whose own frame does the same, until a root canvas supplies the
 * first frame. FrameIn then lays each element out inside its parent's rectangle on the way back
 * down. SetScreenPosition runs the same layout backwards to find anchoredPosition.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_COMPONENT(RectTransform, ENGINE_FIELD(RectTransform, anchorMin), ENGINE_FIELD(RectTransform, anchorMax),
                 ENGINE_FIELD(RectTransform, pivot), ENGINE_FIELD(RectTransform, anchoredPosition),
                 ENGINE_FIELD(RectTransform, sizeDelta));

namespace {

// The parent rectangle's size times the anchors' span, plus sizeDelta.
Vector2 SizeIn(const RectTransform& rt, const Rect& parent) {
  // Anchors at 0.25 and 0.75 in a parent 400 wide with sizeDelta 20 give 0.5 * 400 + 20 = 220.
  // When both anchors are equal, the size is sizeDelta alone.
  return {(rt.anchorMax.x - rt.anchorMin.x) * parent.width + rt.sizeDelta.x,
          (rt.anchorMax.y - rt.anchorMin.y) * parent.height + rt.sizeDelta.y};
}

// Where the pivot sits in the parent's units when anchoredPosition is zero.
Vector2 AnchorReference(const RectTransform& rt, const Rect& parent) {
  // The pivot picks a point between the two anchors: anchors 0 and 1 with pivot 0.5 give 0.5, the
  // middle of the parent.
  const float ax = rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x;
  const float ay = rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y;
  return {parent.x + ax * parent.width, parent.y + ay * parent.height};
}

}  // namespace

Rect RectTransform::rect() const { return frame().rect; }

UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
  const Vector2 size = SizeIn(*this, parent.rect);
  const Vector2 at = AnchorReference(*this, parent.rect) + anchoredPosition;
  const Vector3 s = transform()->localScale();
  UiFrame f;
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // The order matters: scaling comes first, around the pivot at the origin, then the move to the
  // pivot's place in the parent, then the parent's own map to the screen.
  f.toScreen = parent.toScreen * Affine2::Translate(at) * Affine2::Scale({s.x, s.y});
  f.onCanvas = parent.onCanvas;
  f.inWorld = parent.inWorld;
  return f;
}

UiFrame RectTransform::ParentFrame() const {
  // Ancestors without a RectTransform are passed over, so their transforms add nothing to the
  // layout.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt->frame();
  // Not under a canvas: laid out in an empty rectangle, and never drawn.
  return {{0, 0, 0, 0}, {1, 0, 0, -1, 0, 0}, false};
}

UiFrame RectTransform::frame() const {
  // A canvas that is not a root falls through and is laid out like any other element.
  if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame();
  return FrameIn(ParentFrame());
}

Vector2 RectTransform::screenPosition() const { return frame().toScreen.Apply({0, 0}); }

void RectTransform::SetScreenPosition(Vector2 screenPixels) {
  if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return;  // laid out by the screen
  const UiFrame parent = ParentFrame();
  // anchoredPosition is in the parent's units, so the point goes back through the parent's map
  // before the anchor reference that FrameIn adds is taken off.
  const Vector2 local = parent.toScreen.Inverse().Apply(screenPixels);
  anchoredPosition = local - AnchorReference(*this, parent.rect);
}

void RectTransform::OnEnable() { UiSystem::MarkChanged(*this); }
void RectTransform::OnDisable() { UiSystem::MarkChanged(*this); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Goes on to the top instead of stopping at the first canvas, so the last one found is the
  // outermost.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine
