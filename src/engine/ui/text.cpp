/*
 * Draws the label at a whole pixel size derived from the frame's scale, and tells the painter
 * whether that size is still changing. The count of unchanged draws carries over from one
 * DrawGraphic call to the next.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/render/painter.h"

ENGINE_ENUM(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
            "LowerLeft", "LowerCenter", "LowerRight");

namespace engine {

ENGINE_COMPONENT(Text, ENGINE_FIELD(Text, color), ENGINE_FIELD(Text, raycastTarget), ENGINE_FIELD(Text, text),
                 ENGINE_FIELD(Text, font), ENGINE_FIELD(Text, fontSize), ENGINE_FIELD(Text, alignment),
                 ENGINE_FIELD(Text, wrap));

void Text::DrawGraphic(Painter& painter, const UiFrame& frame) {
  const Color c = drawColor();
  if (text.empty() || c.a <= 0) return;
  const int px = static_cast<int>(std::lround(fontSize * frame.pixelsPerUnit()));
  if (px < 1) return;
  TextStyle style;
  style.font = font.get();
  style.pixelSize = std::min(px, 1000);
  style.alignment = alignment;
  style.wrap = wrap;
  style.color = c;
  // A lastPixelSize_ of 0 means nothing was drawn yet, so the first draw counts as settled. After
  // a change the count restarts at 0, and the twentieth draw in a row at the same size ends the
  // motion.
  if (lastPixelSize_ != 0 && lastPixelSize_ != style.pixelSize) stillFrames_ = 0;
  else if (stillFrames_ < kSettleFrames) ++stillFrames_;
  style.sizeInMotion = stillFrames_ < kSettleFrames;
  style.sizeFollowsView = frame.inWorld;
  lastPixelSize_ = style.pixelSize;
  painter.DrawText(text, frame.screenRect(), style);
}

}  // namespace engine
