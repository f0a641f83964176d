// The values the physics accepts from data files. Box2D works in metres and keeps its
// tolerances for bodies of about 0.1 to 10 m: values far outside (a mass of 1e38, a joint
// anchor a light-year away) are finite yet turn every pose into NaN, and its time of impact
// search then runs for seconds a frame. The loader and the asset checker refuse them.
#pragma once

namespace engine::physical_limits {

inline constexpr double kMaxFriction = 100;
inline constexpr double kMaxBounciness = 1;  // more than 1 gains energy at every bounce
inline constexpr double kMinMass = 1e-4;     // Rigidbody2D clamps lower masses to this
inline constexpr double kMaxMass = 1e6;
inline constexpr double kMaxInertia = 1e6;
inline constexpr double kMaxLength = 1e4;  // offsets, sizes, radii, anchors (metres)
inline constexpr double kMaxGravityScale = 1e3;
inline constexpr double kMaxDrag = 1e4;
inline constexpr double kMaxFrequency = 1e3;  // springs of welds (hertz)
inline constexpr double kMaxDampingRatio = 1e3;
inline constexpr double kMaxAngle = 36000;  // hinge limits (degrees)
// Transforms: the arena is tens of metres wide, screen-space UI thousands of pixels.
inline constexpr double kMaxPosition = 1e5;
inline constexpr double kMaxScale = 1e4;

}  // namespace engine::physical_limits
