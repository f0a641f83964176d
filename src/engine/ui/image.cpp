/*
 * Turns an Image's state into one painter call: two triangles of plain colour when there is no
 * sprite, otherwise the sprite stretched over the rectangle. Both paths use the same filled part,
 * kept as fractions, so it does not depend on the sprite's size.
 */
#include "engine/ui/image.h"

#include "engine/core/component_registry.h"
#include "engine/render/painter.h"

RAGBRAWL_ENUM(engine::ImageType, "Simple", "Filled");
RAGBRAWL_ENUM(engine::FillMethod, "Horizontal", "Vertical");

namespace engine {

RAGBRAWL_COMPONENT(Image, RAGBRAWL_FIELD(Image, color), RAGBRAWL_FIELD(Image, raycastTarget),
                   RAGBRAWL_FIELD(Image, sprite), RAGBRAWL_FIELD(Image, type), RAGBRAWL_FIELD(Image, fillMethod),
                   RAGBRAWL_FIELD(Image, fillAmount), RAGBRAWL_FIELD(Image, fillOrigin));

namespace {

// The part of the rectangle shown, as fractions from its bottom-left.
Rect FilledPart(const Image& img) {
  // A horizontal fill of 0.25 from origin 1 gives {0.75, 0, 0.25, 1}, the right quarter. An origin
  // other than 1 counts as left or bottom.
  const float f = Mathf::Clamp01(img.fillAmount);
  const bool far = img.fillOrigin == 1;
  if (img.fillMethod == FillMethod::Horizontal) return {far ? 1 - f : 0, 0, f, 1};
  return {0, far ? 1 - f : 0, 1, f};
}

}  // namespace

void Image::DrawGraphic(Painter& painter, const UiFrame& frame) {
  const Color c = drawColor();
  if (c.a <= 0) return;
  const Rect r = frame.rect;
  const bool filled = type == ImageType::Filled;
  const Rect part = filled ? FilledPart(*this) : Rect{0, 0, 1, 1};
  if (part.width <= 0 || part.height <= 0) return;
  if (!sprite) {
    const Vector2 lo{r.x + part.x * r.width, r.y + part.y * r.height};
    const Vector2 hi{lo.x + part.width * r.width, lo.y + part.height * r.height};
    painter.FillTriangles({lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}}, frame.toScreen, c);
    return;
  }
  const Rect s = sprite->localRect();
  // The scale below divides by both sizes.
  if (s.width <= 0 || s.height <= 0) return;
  // Applied right to left: the sprite's lower corner moves to 0, 0, its size is scaled to the
  // rectangle's, and the result moves to the rectangle's corner.
  const Affine2 fit = Affine2::Translate(r.min()) * Affine2::Scale({r.width / s.width, r.height / s.height}) *
                      Affine2::Translate(-s.min());
  painter.DrawSprite(*sprite, frame.toScreen * fit, c, false, false, filled ? &part : nullptr);
}

}  // namespace engine
