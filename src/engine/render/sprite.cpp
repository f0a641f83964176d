/*
 * Builds sprites from descriptions, refusing those that cannot be drawn. The file loader and the
 * shape shorthand only fill in a SpriteDesc and hand it to Create. Create has it validated, works
 * out the size and local rectangle (and a polygon's triangles), then stores the description.
 */
#include "engine/render/sprite.h"

#include <cmath>

#include "engine/render/pixel_buffer.h"
#include "engine/render/shape_geometry.h"

namespace engine {

namespace {

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool Positive(Vector2 v) { return v.x > 0 && v.y > 0 && std::isfinite(v.x) && std::isfinite(v.y); }

std::string Label(const SpriteDesc& d) { return d.name.empty() ? std::string("sprite") : "sprite \"" + d.name + "\""; }

bool Validate(SpriteDesc& d, std::string* error) {
  if (d.shape == SpriteShape::Image) {
    if (!d.image || d.image->width <= 0 || d.image->height <= 0)
      return Fail(error, Label(d) + ": a picture sprite needs a picture");
    // Written as a negated test so that NaN is refused too.
    if (!(d.pixelsPerUnit > 0)) return Fail(error, Label(d) + ": pixelsPerUnit must be positive");
    // Only a size of exactly (0, 0) is derived: 256 by 128 pixels at 100 per unit give 2.56 by
    // 1.28. A single zero side fails the size check below.
    if (d.size.x == 0 && d.size.y == 0) d.size = {d.image->width / d.pixelsPerUnit, d.image->height / d.pixelsPerUnit};
  }
  if (d.shape == SpriteShape::Polygon) {
    if (d.points.size() < 3) return Fail(error, Label(d) + ": a polygon needs at least 3 points");
    // A polygon's size is not checked, because Create takes it from the corners.
    return true;
  }
  if (!Positive(d.size)) return Fail(error, Label(d) + ": size must be positive");
  if (d.shape == SpriteShape::RoundedBox && !(d.cornerRadius >= 0))
    return Fail(error, Label(d) + ": cornerRadius must not be negative");
  return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(SpriteDesc desc, std::string* error) {
  if (!Validate(desc, error)) return nullptr;
  std::shared_ptr<Sprite> s(new Sprite());
  s->name = desc.name;
  if (desc.shape == SpriteShape::Polygon) {
    s->triangles_ = TriangulatePolygon(desc.points);
    if (s->triangles_.empty()) {
      Fail(error, Label(desc) + ": the polygon has no area or crosses itself");
      return nullptr;
    }
    Vector2 lo = desc.points[0], hi = desc.points[0];
    for (Vector2 p : desc.points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    s->localRect_ = Rect::FromCorners(lo, hi);
    s->size_ = s->localRect_.size();
  } else {
    s->size_ = desc.size;
    // Puts the pivot at (0, 0): size (2, 1) with pivot (0.5, 0.5) starts at (-1, -0.5).
    s->localRect_ = {-desc.pivot.x * desc.size.x, -desc.pivot.y * desc.size.y, desc.size.x, desc.size.y};
  }
  // Moved last, since the steps above still read desc.
  s->desc_ = std::move(desc);
  return s;
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& path, float pixelsPerUnit, std::string* error) {
  auto pixels = PixelBuffer::LoadFile(path, error);
  if (!pixels) return nullptr;
  auto image = std::make_shared<ImagePixels>();
  image->width = pixels->width;
  image->height = pixels->height;
  image->pixels = std::move(pixels->pixels);
  SpriteDesc d;
  d.name = path;
  d.shape = SpriteShape::Image;
  // The default size is (1, 1); zero makes Validate derive it from the pixels.
  d.size = {0, 0};
  d.pixelsPerUnit = pixelsPerUnit;
  d.image = std::move(image);
  return Create(std::move(d), error);
}

std::shared_ptr<Sprite> Sprite::MakeShape(SpriteShape shape, Vector2 size, Color color) {
  SpriteDesc d;
  d.shape = shape;
  d.size = size;
  d.color = color;
  if (shape == SpriteShape::Polygon)  // a triangle filling the size
    d.points = {{-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {0, size.y / 2}};
  // SpriteShape::Image gives nullptr here, as no picture is set.
  return Create(std::move(d));
}

Bounds Sprite::bounds() const {
  const Rect r = localRect_;
  return {Vector3(r.center()), Vector3(r.width, r.height, 0)};
}

}  // namespace engine
