// Shape sprites as triangles: the area each shape covers, curve detail that follows the size
// on screen, polygon triangulation, and descriptions that cannot be drawn.
#include "engine/render/shape_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite.h"

using namespace engine;

namespace {

// Reads the list three points at a time and adds half the cross product of two sides of each
// triangle. The absolute value makes the winding irrelevant. Overlapping triangles are counted
// twice, so a wrong sum reveals overlaps as well as gaps.
float Area(const std::vector<Vector2>& tris) {
  float a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector2 p = tris[i], q = tris[i + 1], r = tris[i + 2];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
  }
  return a;
}

// Even-odd test: a line from p to the right flips the answer at each edge it crosses, which also
// works for concave outlines. j trails i and starts at the last point, so the closing edge is
// included. Edges with both ends on the same side of p.y are skipped first, which also keeps level
// edges out of the division.
bool InsidePolygon(Vector2 p, const std::vector<Vector2>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

struct ShapeCase {
  const char* name;
  SpriteShape shape;
  Vector2 size;
  float corner;
  float expectedArea;
};

// GoogleTest finds this function by its name and prints the case's name instead of its raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeArea : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeArea, CoversTheShapeWithinHalfAPercentAtHighDetail) {
  const ShapeCase& c = GetParam();
  SpriteDesc d;
  d.shape = c.shape;
  d.size = c.size;
  d.cornerRadius = c.corner;
  auto sprite = Sprite::Create(d);
  ASSERT_TRUE(sprite);
  std::vector<Vector2> tris;
  AppendShapeTriangles(*sprite, 500, tris);
  // A curve made of straight segments misses thin slivers at its edge, so the allowed error is a
  // share of the area and not zero.
  EXPECT_NEAR(Area(tris), c.expectedArea, c.expectedArea * 0.005f);
  // Every corner stays inside the sprite's rectangle.
  const Rect r = sprite->localRect();
  // The rectangle is widened by 0.0001 on each side, hence twice that in width and height, so that
  // rounding does not push a corner out.
  for (Vector2 p : tris) EXPECT_TRUE(Rect({r.x - 1e-4f, r.y - 1e-4f, r.width + 2e-4f, r.height + 2e-4f}).Contains(p));
}

constexpr float kPi = 3.14159265f;
// Rounding four corners of radius r removes (4 - pi) * r * r, so r = 0.25 leaves about 1.946 of 2.
// A radius of 5 is limited to half the shorter side, 0.5, which leaves about 1.785. The capsule is
// a 1.5 by 0.5 box plus a full circle of radius 0.25, about 0.946 together.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeArea,
    ::testing::Values(ShapeCase{"rectangle", SpriteShape::Rectangle, {2, 1}, 0, 2},
                      ShapeCase{"rounded", SpriteShape::RoundedBox, {2, 1}, 0.25f, 2 - (4 - kPi) * 0.0625f},
                      ShapeCase{"roundedCornerTooBig", SpriteShape::RoundedBox, {2, 1}, 5, 2 - (4 - kPi) * 0.25f},
                      ShapeCase{"capsule", SpriteShape::Capsule, {0.5f, 2}, 0, 1.5f * 0.5f + kPi * 0.0625f},
                      ShapeCase{"circle", SpriteShape::Circle, {2, 2}, 0, kPi},
                      ShapeCase{"ellipse", SpriteShape::Circle, {4, 1}, 0, kPi * 2 * 0.5f}),
    [](const auto& info) { return info.param.name; });

TEST(ShapeDetail, CurvesGetMoreSegmentsAsTheyGrowOnScreenWithinBounds) {
  int previous = 0;
  // The radii go up, so each count may equal the one before but never drop below it.
  for (float r : {0.5f, 5.f, 20.f, 100.f, 400.f, 5000.f}) {
    const int n = QuarterSegments(r);
    EXPECT_GE(n, previous) << r;
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 32);
    previous = n;
  }
  // A constant count would pass the loop above, so real growth is asked for here.
  EXPECT_GT(QuarterSegments(400), QuarterSegments(5));
  // A circle zoomed in gets finer, so its edge stays within half a pixel of round.
  auto circle = Sprite::MakeShape(SpriteShape::Circle, {1, 1});
  std::vector<Vector2> near, far;
  AppendShapeTriangles(*circle, 1000, near);
  AppendShapeTriangles(*circle, 10, far);
  EXPECT_GT(near.size(), far.size());
}

TEST(Polygon, ConcaveShapesTriangulateInsideTheOutlineInEitherWinding) {
  // An arrow pointing right. The two points at x = 0.1 and y = ±0.25, where shaft meets head, bend
  // inwards and make the outline concave.
  const std::vector<Vector2> arrow = {{-0.75f, -0.25f}, {0.1f, -0.25f}, {0.1f, -0.7f},  {0.75f, 0},
                                      {0.1f, 0.7f},     {0.1f, 0.25f},  {-0.75f, 0.25f}};
  for (bool reversed : {false, true}) {
    std::vector<Vector2> pts = arrow;
    if (reversed) std::reverse(pts.begin(), pts.end());
    const auto tris = TriangulatePolygon(pts);
    // A simple polygon of n corners splits into n - 2 triangles: 7 points give 5 triangles, so 15
    // corners in the list.
    ASSERT_EQ(tris.size(), (pts.size() - 2) * 3);
    // SignedArea2 is twice the area, and its sign depends on the winding, so it is made positive
    // and halved. The arrow covers 0.425 + 0.455 = 0.88.
    EXPECT_NEAR(Area(tris), std::fabs(SignedArea2(pts)) / 2, 1e-4f);
    for (size_t i = 0; i < tris.size(); i += 3) {
      // The centroid lies well inside its triangle, away from the outline, so the inside test has
      // no borderline cases. A triangle laid across a notch would tend to have its centroid
      // outside.
      const Vector2 centroid = (tris[i] + tris[i + 1] + tris[i + 2]) / 3;
      EXPECT_TRUE(InsidePolygon(centroid, arrow)) << centroid.x << "," << centroid.y;
    }
  }
}

TEST(Polygon, PointsOnStraightEdgesAreDroppedNotFatal) {
  // (1, 0) lies on the straight line from (0, 0) to (2, 0) and adds no area. The 2 by 2 square
  // must still come out whole.
  const auto tris = TriangulatePolygon({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
  EXPECT_NEAR(Area(tris), 4, 1e-5f);
}

struct BadSprite {
  const char* name;
  SpriteDesc desc;
  const char* complaint;
};

TEST(SpriteCreate, DescriptionsThatCannotBeDrawnAreRefusedWithAReason) {
  // Each description gets the same name, so the loop below can check that the error quotes it.
  auto desc = [](SpriteShape s, Vector2 size, std::vector<Vector2> pts = {}, float corner = 0.1f) {
    SpriteDesc d;
    d.name = "bad";
    d.shape = s;
    d.size = size;
    d.points = std::move(pts);
    d.cornerRadius = corner;
    return d;
  };
  // NaN has its own case because each ordered comparison with it is false, so a check for "zero or
  // less" would let it through. In the bow tie, the first and third edges cross at (0.5, 0.5).
  const BadSprite cases[] = {
      {"zero size", desc(SpriteShape::Rectangle, {0, 1}), "size must be positive"},
      {"negative size", desc(SpriteShape::Circle, {-1, 1}), "size must be positive"},
      {"nan size", desc(SpriteShape::Capsule, {NAN, 1}), "size must be positive"},
      {"negative corner", desc(SpriteShape::RoundedBox, {1, 1}, {}, -1), "cornerRadius"},
      {"two points", desc(SpriteShape::Polygon, {1, 1}, {{0, 0}, {1, 1}}), "at least 3 points"},
      {"flat polygon", desc(SpriteShape::Polygon, {1, 1}, {{0, 0}, {1, 0}, {2, 0}}), "no area"},
      {"bow tie", desc(SpriteShape::Polygon, {1, 1}, {{0, 0}, {1, 1}, {1, 0}, {0, 1}}), "crosses itself"},
      {"picture without pixels", desc(SpriteShape::Image, {1, 1}), "needs a picture"},
  };
  for (const BadSprite& c : cases) {
    std::string error;
    EXPECT_EQ(Sprite::Create(c.desc, &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.complaint), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("\"bad\""), std::string::npos) << c.name << ": " << error;
  }
}

TEST(SpriteCreate, PivotPlacesTheRectangleAndBoundsFollow) {
  SpriteDesc d;
  d.size = {2, 4};
  d.pivot = {0, 1};  // top-left corner
  auto s = Sprite::Create(d);
  ASSERT_TRUE(s);
  // The pivot is the origin of the sprite. With it at the top left, the rectangle reaches from y =
  // -4 up to 0, and its centre is (1, -2).
  EXPECT_EQ(s->localRect(), (Rect{0, -4, 2, 4}));
  EXPECT_EQ(s->bounds().center, (Vector3{1, -2, 0}));
  EXPECT_EQ(s->bounds().size, (Vector3{2, 4, 0}));
}

}  // namespace
