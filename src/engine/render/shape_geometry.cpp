/*
 * Turns a sprite's shape into a flat list of triangle corners, three to a triangle, appended to
 * the caller's vector. Boxes are written directly; rounded boxes, capsules and circles first
 * become a convex outline in the per-thread buffer, which is then fanned around the rectangle's
 * centre. The ppu value, screen pixels per local unit, decides how many chords stand in for each
 * quarter curve. A polygon's triangles do not depend on ppu, so ear clipping runs apart from
 * drawing and its stored result is just copied here.
 */
#include "engine/render/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace engine {

namespace {

// With y pointing up, positive when o, a, b turn counter-clockwise and zero when they lie on one
// line: (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// The centre must see the whole outline, which holds for the convex outlines built here. The
// modulo joins the last point to the first, so n points give n triangles.
void Fan(const std::vector<Vector2>& outline, Vector2 center, std::vector<Vector2>& out) {
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    out.push_back(center);
    out.push_back(outline[i]);
    out.push_back(outline[(i + 1) % n]);
  }
}

// Writes segments + 1 points, both ends included; segments must not be 0.
void AppendArc(Vector2 c, Vector2 r, float fromDeg, int segments, std::vector<Vector2>& out) {
  for (int i = 0; i <= segments; ++i) {
    const float a = (fromDeg + 90.f * i / segments) * Mathf::Deg2Rad;
    out.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
  }
}

// Outline of a rectangle whose corners are rounded with radius r (counter-clockwise), into
// out (cleared first).
void RoundedOutline(const Rect& rect, float r, float ppu, std::vector<Vector2>& out) {
  out.clear();
  r = std::clamp(r, 0.f, std::min(rect.width, rect.height) / 2);
  // Under half a pixel the rounding would not show, so four plain corners do.
  if (r * ppu < 0.5f) {
    out.insert(out.end(), {rect.min(), {rect.xMax(), rect.y}, rect.max(), {rect.x, rect.yMax()}});
    return;
  }
  const int n = QuarterSegments(r * ppu);
  AppendArc({rect.xMax() - r, rect.y + r}, {r, r}, -90, n, out);
  AppendArc({rect.xMax() - r, rect.yMax() - r}, {r, r}, 0, n, out);
  AppendArc({rect.x + r, rect.yMax() - r}, {r, r}, 90, n, out);
  AppendArc({rect.x + r, rect.y + r}, {r, r}, 180, n, out);
}

void EllipseOutline(const Rect& rect, float ppu, std::vector<Vector2>& out) {
  out.clear();
  const Vector2 r{rect.width / 2, rect.height / 2};
  const int quarter = QuarterSegments(std::max(r.x, r.y) * ppu);
  for (int q = 0; q < 4; ++q) {
    AppendArc(rect.center(), r, 90.f * q, quarter, out);
    // Also drops the point at 360 degrees, which would repeat the one at 0, leaving 4 * quarter
    // points.
    out.pop_back();  // the next quarter starts there
  }
}

// The outline being fanned: kept between calls, so drawing a shape allocates nothing once
// it has held the largest outline.
thread_local std::vector<Vector2> t_outline;

}  // namespace

// A chord spanning angle s strays r * (1 - cos(s / 2)) from its arc; setting that to 0.5 gives the
// step. For radius 50, acos(0.99) is about 0.1415, the step 0.283, and 1.571 / 0.283 = 5.55 rounds
// up to 6.
int QuarterSegments(float radiusPixels) {
  if (radiusPixels <= 1) return 2;
  // Keep the gap between the arc and its chords under half a pixel.
  const float step = 2 * std::acos(std::max(0.f, 1 - 0.5f / radiusPixels));
  return std::clamp(static_cast<int>(std::ceil((Mathf::PI / 2) / step)), 2, 32);
}

void AppendShapeTriangles(const Sprite& sprite, float ppu, std::vector<Vector2>& out) {
  const Rect r = sprite.localRect();
  switch (sprite.shape()) {
    case SpriteShape::Image:
    case SpriteShape::Rectangle:
      out.insert(out.end(), {r.min(), {r.xMax(), r.y}, r.max(), r.min(), r.max(), {r.x, r.yMax()}});
      return;
    case SpriteShape::RoundedBox:
      RoundedOutline(r, sprite.cornerRadius(), ppu, t_outline);
      Fan(t_outline, r.center(), out);
      return;
    case SpriteShape::Capsule:
      // Half the smaller side is the largest radius that fits, so the short ends become half
      // circles.
      RoundedOutline(r, std::min(r.width, r.height) / 2, ppu, t_outline);
      Fan(t_outline, r.center(), out);
      return;
    case SpriteShape::Circle:
      EllipseOutline(r, ppu, t_outline);
      Fan(t_outline, r.center(), out);
      return;
    case SpriteShape::Polygon: {
      const auto& t = sprite.polygonTriangles();
      out.insert(out.end(), t.begin(), t.end());
      return;
    }
  }
}

float SignedArea2(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  return a;
}

std::vector<Vector2> TriangulatePolygon(const std::vector<Vector2>& points) {
  std::vector<Vector2> out;
  const float area = SignedArea2(points);
  if (points.size() < 3 || std::fabs(area) < 1e-9f) return out;
  std::vector<Vector2> v = points;
  // The turn test below takes a positive turn as convex, which is true only for counter-clockwise
  // order.
  if (area < 0) std::reverse(v.begin(), v.end());
  // Scales with the area, so the straightness test behaves alike for tiny and huge polygons.
  const float eps = std::fabs(area) * 1e-7f;
  while (v.size() > 3) {
    bool cut = false;
    for (size_t i = 0, n = v.size(); i < n && !cut; ++i) {
      const Vector2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
      const float turn = Cross(a, b, c);
      if (std::fabs(turn) <= eps) {  // b lies on a straight edge: drop it
        v.erase(v.begin() + i);
        cut = true;
        break;
      }
      if (turn < 0) continue;  // reflex corner
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        // A corner repeated at the same position would count as inside, since edges do, and would
        // block the ear.
        if (v[j] == a || v[j] == b || v[j] == c) continue;
        empty = !InTriangle(v[j], a, b, c);
      }
      if (!empty) continue;
      out.insert(out.end(), {a, b, c});
      v.erase(v.begin() + i);
      cut = true;
    }
    // Each pass removes one corner or ends here, so the loop terminates; triangles already cut are
    // thrown away.
    if (!cut) return {};
  }
  if (std::fabs(Cross(v[0], v[1], v[2])) > eps) out.insert(out.end(), {v[0], v[1], v[2]});
  return out;
}

}  // namespace engine
