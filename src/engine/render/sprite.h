// Sprite: what a SpriteRenderer or a UI Image draws. Either a picture (from a PNG) or a shape
// (rectangle, rounded box, capsule, circle, polygon) drawn as geometry, so it stays sharp at
// any zoom. Sizes are in world units at scale 1. Immutable once made; shared by renderers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/resource.h"
#include "engine/render/bounds.h"
#include "engine/render/rect.h"

namespace engine {

enum class SpriteShape { Image, Rectangle, RoundedBox, Capsule, Circle, Polygon };

// The pixels of a picture, RGBA, rows from the top.
struct ImagePixels {
  int width = 0, height = 0;
  std::vector<Color32> pixels;
};

struct SpriteDesc {
  std::string name;
  SpriteShape shape = SpriteShape::Rectangle;
  // World units at scale 1. Pictures: 0 means pixel size / pixelsPerUnit. Polygons: unused.
  Vector2 size{1, 1};
  Vector2 pivot{0.5f, 0.5f};  // 0..1 across the size; (0.5, 0.5) is the centre
  float cornerRadius = 0.1f;  // rounded box, world units (capped at half the smaller side)
  // Polygon corners in world units around the pivot, in order (either winding, no crossing).
  std::vector<Vector2> points;
  Color color = Color::white();  // multiplied by the renderer's colour
  float pixelsPerUnit = 100;     // pictures
  bool smooth = true;            // pictures: blend pixels when scaled (off for pixel art)
  std::shared_ptr<const ImagePixels> image;
};

class Sprite : public Resource {
 public:
  // nullptr with *error when the description cannot be drawn (no picture, a size or radius
  // that is not positive, a polygon of fewer than 3 corners or of no area).
  static std::shared_ptr<Sprite> Create(SpriteDesc desc, std::string* error = nullptr);
  // A picture sprite from a PNG file; nullptr with *error (naming the file) when unreadable.
  static std::shared_ptr<Sprite> LoadFromFile(const std::string& path, float pixelsPerUnit = 100,
                                              std::string* error = nullptr);
  // Shorthand for shapes in code.
  static std::shared_ptr<Sprite> MakeShape(SpriteShape shape, Vector2 size, Color color = Color::white());

  SpriteShape shape() const { return desc_.shape; }
  bool isImage() const { return desc_.shape == SpriteShape::Image; }
  Vector2 size() const { return size_; }
  Vector2 pivot() const { return desc_.pivot; }
  float cornerRadius() const { return desc_.cornerRadius; }
  Color color() const { return desc_.color; }
  float pixelsPerUnit() const { return desc_.pixelsPerUnit; }
  bool smooth() const { return desc_.smooth; }
  const std::vector<Vector2>& points() const { return desc_.points; }
  // Triangles covering a polygon sprite (3 corners each), in local units.
  const std::vector<Vector2>& polygonTriangles() const { return triangles_; }
  const std::shared_ptr<const ImagePixels>& image() const { return desc_.image; }

  // The sprite's rectangle in local units: the pivot is at (0, 0).
  Rect localRect() const { return localRect_; }
  // The same rectangle as a box (centre and extents).
  Bounds bounds() const;

 private:
  Sprite() = default;
  SpriteDesc desc_;
  Vector2 size_;
  Rect localRect_;
  std::vector<Vector2> triangles_;
};

}  // namespace engine
