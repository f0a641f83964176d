// Painter: draws triangles, sprites and text onto a frame (the window or an off-screen
// picture), in pixels from the top-left. Made by the render system; drawables get it in Draw.
// Consecutive draws of the same texture are batched into one call.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/affine2.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/rect.h"
#include "engine/render/text_anchor.h"

namespace engine {

class Font;
class Sprite;

struct TextStyle {
  const Font* font = nullptr;  // nullptr: Font::Default()
  int pixelSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at the rectangle's width (always at '\n')
  Color color = Color::black();
  // The size changes from frame to frame (a zoom): a text that does not wrap is drawn from the
  // texture of the next of a few sizes, scaled, so that an animation renders a handful of
  // textures, not one a frame.
  bool sizeInMotion = false;
  // The size follows a camera's zoom (world-space text): it may settle at any size, so it is
  // drawn from the next of those few sizes too, and a zoom renders no new glyphs.
  bool sizeFollowsView = false;
};

class Painter {
 public:
  struct Impl;
  explicit Painter(std::unique_ptr<Impl> impl);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  int width() const;
  int height() const;
  // The textures this painter keeps (4 bytes a pixel): pictures, and rendered texts.
  struct CacheUse {
    size_t pictureBytes = 0, textBytes = 0;
    int pictures = 0, texts = 0;
  };
  CacheUse cacheUse() const;
  void Clear(Color color);
  // Triangles (3 points each) carried to pixels by toScreen, in one colour.
  void FillTriangles(const std::vector<Vector2>& triangles, const Affine2& toScreen, Color color);
  // The same for a few corners written in place, with no list built.
  void FillTriangles(std::initializer_list<Vector2> triangles, const Affine2& toScreen, Color color);
  void FillRect(const Rect& screenRect, Color color);
  // The sprite in its local units carried to pixels by toScreen, tinted (times its own
  // colour). part (0..1 of the sprite's rectangle, from its bottom-left) draws only that part.
  void DrawSprite(const Sprite& sprite, const Affine2& toScreen, Color tint, bool flipX = false, bool flipY = false,
                  const Rect* part = nullptr);
  // Text laid out in screenRect; lines that do not fit below it overflow.
  void DrawText(const std::string& text, const Rect& screenRect, const TextStyle& style);
  // Pixel size of text as DrawText would lay it out (0, 0 for none).
  Vector2 MeasureText(const std::string& text, float wrapWidth, const TextStyle& style);

  // Everything drawn so far, read back.
  PixelBuffer ReadPixels();
  // Sends batched work; forgets cached text that has not been drawn for a while.
  void EndFrame();

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
