// Small value types shared by every engine module: vectors, colours, angles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// A plain value type: the compound operators change the vector in place and return it, the other
// operators return a new one.
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Skips the square root, so lengths can be compared cheaply against a squared limit: {3, 4}
  // gives 25 here and 5 from magnitude().
  float sqrMagnitude() const { return x * x + y * y; }
  // Unit vector in the same direction; (0, 0) stays (0, 0).
  Vector2 normalized() const {
    float m = magnitude();
    // The threshold avoids dividing by zero and also flattens very short vectors: {3, 4} becomes
    // {0.6, 0.8}, but {0.000001, 0} becomes (0, 0).
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // The caller must rule out s == 0; at run time that gives infinity or NaN, not an error.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison per component with no tolerance, so a vector that was rotated and rotated
  // back may compare unequal.
  constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Together with the conversion below this makes the two vector types interchangeable, but a trip
  // through Vector2 loses z: {1, 2, 3} comes back as {1, 2, 0}.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr operator Vector2() const { return {x, y}; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Depth counts here. For the distance in the plane, convert both points to Vector2 first.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
};

// Colour with float channels in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Colour with byte channels; converts to and from Color by /255 and *255 rounded.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c) {
    // Clamping comes first so that the cast to a byte cannot wrap: 1.2 gives 255. Halves round
    // away from zero, so 0.5 becomes 127.5 and then 128.
    auto to = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {to(c.r), to(c.g), to(c.b), to(c.a)};
  }
  Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Deg2Rad = PI / 180.f;
// Requires lo <= hi, as std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float Abs(float v) { return std::fabs(v); }
// Takes y first and returns radians; multiply by Rad2Deg before passing the result to Rotate.
inline float Atan2(float y, float x) { return std::atan2(y, x); }
// Moves current towards target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself prevents overshoot and jitter around it: from 9 to 10 with maxDelta 3
  // gives 10, while from 2 to 10 gives 5.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace Mathf

// 2D rigid transform helpers (z rotation in degrees).
inline Vector2 Rotate(Vector2 v, float degrees) {
  // Positive angles turn the x axis towards the y axis: {1, 0} by 90 degrees gives about {0, 1}.
  float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
