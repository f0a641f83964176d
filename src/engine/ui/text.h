// Text: a UI label. fontSize is in UI units (scaled with the canvas); lines break at the
// rectangle's width when wrap is on, and always at '\n'. UTF-8; characters the font lacks
// come from a fallback font when one is installed.
#pragma once

#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { color = {50 / 255.f, 50 / 255.f, 50 / 255.f, 1}; }

  std::string text;
  std::shared_ptr<Font> font;  // nullptr: Font::Default()
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;

  void DrawGraphic(Painter& painter, const UiFrame& frame) override;
  // Frames a size must hold to count as settled (an animation may change it every other frame,
  // or every few as it slows down).
  static constexpr int kSettleFrames = 20;

 private:
  int lastPixelSize_ = 0;  // the size drawn last: another now means a zoom under way
  int stillFrames_ = kSettleFrames;
};

}  // namespace engine
