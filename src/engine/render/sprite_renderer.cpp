/*
 * Draws a sprite where its object's transform puts it. Enabling lists the component with the
 * world's RenderSystem and disabling takes it off. Draw tests the world box against the screen,
 * then gives the painter one map from local units to pixels.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer, ENGINE_FIELD(SpriteRenderer, sprite), ENGINE_FIELD(SpriteRenderer, color),
                 ENGINE_FIELD(SpriteRenderer, sortingOrder), ENGINE_FIELD(SpriteRenderer, flipX),
                 ENGINE_FIELD(SpriteRenderer, flipY));

Affine2 SpriteRenderer::localToWorld() const {
  const Transform* t = transform();
  const Vector3 p = t->position(), s = t->lossyScale();
  // Applied right to left: (1, 0) at scale 2, turned by half a circle and moved by (3, 0), goes to
  // (2, 0), (-2, 0), then (1, 0).
  return Affine2::Translate({p.x, p.y}) * Affine2::Rotate(t->angle()) * Affine2::Scale({s.x, s.y});
}

Bounds SpriteRenderer::bounds() const {
  const Vector3 p = transform()->position();
  if (!sprite) return {p, {}};
  const Affine2 m = localToWorld();
  const Rect r = sprite->localRect();
  // All four corners are needed, since a turn can make a different one outermost: a unit square
  // turned 45 degrees is about 1.41 wide.
  const Vector2 corners[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.y}), m.Apply(r.max()), m.Apply({r.x, r.yMax()})};
  Vector2 lo = corners[0], hi = corners[0];
  for (Vector2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return Bounds::FromMinMax({lo.x, lo.y, p.z}, {hi.x, hi.y, p.z});
}

void SpriteRenderer::Draw(Painter& painter, const View& view) {
  if (!sprite || color.a <= 0) return;
  const Bounds b = bounds();
  // Screen y grows downwards, so b.min() lands at the bottom left.
  const Vector2 a = view.WorldToScreen(b.min()), c = view.WorldToScreen(b.max());
  if (!Rect::FromCorners(a, c).Overlaps({0, 0, static_cast<float>(view.width), static_cast<float>(view.height)}))
    return;
  painter.DrawSprite(*sprite, view.WorldToScreenMap() * localToWorld(), color, flipX, flipY);
}

void SpriteRenderer::OnEnable() {
  RenderSystem::Of(gameObject()->world()).Add(this, DrawLayer::World, GetInstanceID());
}

void SpriteRenderer::OnDisable() {
  if (auto* rs = gameObject()->world().GetSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace engine
