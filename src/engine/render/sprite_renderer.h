// SpriteRenderer: draws a sprite at its object's transform (position, z rotation, scale),
// tinted by `color`, among the world's drawables by `sortingOrder`.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/affine2.h"
#include "engine/render/bounds.h"
#include "engine/render/color_target.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Component, public Drawable, public ColorTarget {
 public:
  std::shared_ptr<Sprite> sprite;  // nothing is drawn without one
  Color color = Color::white();
  int sortingOrder = 0;
  bool flipX = false, flipY = false;

  // The drawn sprite's box in world units; a box of size 0 at the position without a sprite.
  Bounds bounds() const;
  // Sprite-local units to world units.
  Affine2 localToWorld() const;

  int drawOrder() const override { return sortingOrder; }
  void Draw(Painter& painter, const View& view) override;
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
