/*
 * Draws a label by turning its UI units into screen pixels and passing the text and its style to
 * the painter.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/render/painter.h"

RAGBRAWL_ENUM(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

namespace engine {

RAGBRAWL_COMPONENT(Text, RAGBRAWL_FIELD(Text, color), RAGBRAWL_FIELD(Text, raycastTarget), RAGBRAWL_FIELD(Text, text),
                   RAGBRAWL_FIELD(Text, font), RAGBRAWL_FIELD(Text, fontSize), RAGBRAWL_FIELD(Text, alignment),
                   RAGBRAWL_FIELD(Text, wrap));

void Text::DrawGraphic(Painter& painter, const UiFrame& frame) {
  const Color c = drawColor();
  if (text.empty() || c.a <= 0) return;
  // A fontSize of 14 at 1.5 pixels per unit gives 21. Text that rounds to 0 pixels is not drawn.
  const int px = static_cast<int>(std::lround(fontSize * frame.pixelsPerUnit()));
  if (px < 1) return;
  TextStyle style;
  style.font = font.get();
  // Caps the glyph size at 1000 pixels, however far the canvas is scaled up.
  style.pixelSize = std::min(px, 1000);
  style.alignment = alignment;
  style.wrap = wrap;
  style.color = c;
  painter.DrawText(text, frame.screenRect(), style);
}

}  // namespace engine
