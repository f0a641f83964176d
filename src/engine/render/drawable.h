// Drawable: something the render system draws each frame. World drawables (sprites,
// particles, world-space canvases) are drawn through the main camera by drawing order;
// overlays (screen-space canvases) after them, on top.
#pragma once

#include <cstdint>

namespace engine {

class Painter;
class RenderSystem;
struct View;

enum class DrawLayer { World, Overlay };

class Drawable {
 public:
  virtual ~Drawable();
  // Lower first; equal orders draw in creation order.
  virtual int drawOrder() const = 0;
  virtual void Draw(Painter& painter, const View& view) = 0;

 private:
  friend class RenderSystem;
  RenderSystem* owner_ = nullptr;
  DrawLayer layer_ = DrawLayer::World;
  uint64_t sequence_ = 0;
  size_t slot_ = 0;
};

}  // namespace engine
