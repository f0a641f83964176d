// Affine2: a 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty), used to carry shape
// and sprite coordinates onto the screen.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace engine {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // This map after `first`: (this * first)(p) = this(first(p)).
  Affine2 operator*(const Affine2& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
  }
  // The identity for a map that cannot be inverted.
  Affine2 Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Length of a unit step along local x and y once mapped.
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  float ScaleY() const { return std::sqrt(c * c + d * d); }

  static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotate(float degrees) {
    const float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace engine
