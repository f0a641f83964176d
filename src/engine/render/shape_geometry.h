// Shape geometry: the triangles that draw a shape sprite, fine enough for its size on screen.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Sprite;

// Appends triangles (3 points each, local units) covering the sprite's shape; pixelsPerUnit
// is how many screen pixels one local unit spans, which sets how many segments curves get.
// Pictures append their rectangle.
void AppendShapeTriangles(const Sprite& sprite, float pixelsPerUnit, std::vector<Vector2>& out);

// Segments for a quarter of a curve of this radius in pixels (2..32).
int QuarterSegments(float radiusPixels);

// Triangulates a simple polygon (either winding) by ear clipping; empty when it has fewer
// than 3 corners, no area, or crosses itself so that no ear can be cut.
std::vector<Vector2> TriangulatePolygon(const std::vector<Vector2>& points);

// Twice the signed area (positive when counter-clockwise).
float SignedArea2(const std::vector<Vector2>& points);

}  // namespace engine
