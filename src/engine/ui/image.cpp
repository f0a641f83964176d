/*
 * Draws a sprite stretched over the element's rectangle, or a plain coloured rectangle when there
 * is none. For a filled image both ways show only the part FilledPart() returns.
 */
#include "engine/ui/image.h"

#include "engine/core/component_registry.h"
#include "engine/render/painter.h"

ENGINE_ENUM(engine::ImageType, "Simple", "Filled");
ENGINE_ENUM(engine::FillMethod, "Horizontal", "Vertical");

namespace engine {

ENGINE_COMPONENT(Image, ENGINE_FIELD(Image, color), ENGINE_FIELD(Image, raycastTarget), ENGINE_FIELD(Image, sprite),
                 ENGINE_FIELD(Image, type), ENGINE_FIELD(Image, fillMethod), ENGINE_FIELD(Image, fillAmount),
                 ENGINE_FIELD(Image, fillOrigin));

namespace {

// The part of the rectangle shown, as fractions from its bottom-left.
Rect FilledPart(const Image& img) {
  // With fillAmount 0.25 and fillOrigin 1, a horizontal fill gives x 0.75 and width 0.25, the
  // right quarter. Any other origin starts at the left or bottom.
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
    // Two triangles that share the diagonal from lo to hi.
    painter.FillTriangles({lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}}, frame.toScreen, c);
    return;
  }
  const Rect s = sprite->localRect();
  // The sprite's size is a divisor in the next step.
  if (s.width <= 0 || s.height <= 0) return;
  // Applied from right to left: the sprite's lower corner moves to 0, its size is stretched to the
  // rectangle's, and the result moves to the rectangle's corner.
  const Affine2 fit = Affine2::Translate(r.min()) * Affine2::Scale({r.width / s.width, r.height / s.height}) *
                      Affine2::Translate(-s.min());
  painter.DrawSprite(*sprite, frame.toScreen * fit, c, false, false, filled ? &part : nullptr);
}

}  // namespace engine
