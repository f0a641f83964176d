// Image: a UI element showing a sprite stretched over its rectangle (or a plain colour when
// it has no sprite). Filled images show only fillAmount of it, from the left or the bottom
// (fillOrigin 0) or from the right or the top (fillOrigin 1).
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1
  int fillOrigin = 0;

  void DrawGraphic(Painter& painter, const UiFrame& frame) override;
};

}  // namespace engine
