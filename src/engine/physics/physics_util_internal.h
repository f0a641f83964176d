// Small helpers shared by the physics module's sources: conversions and transform stamps.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// a reduced to (-pi, pi].
inline float WrapPi(float a) {
  constexpr float kTwoPi = 2 * b2_pi;
  a = std::remainder(a, kTwoPi);
  return a <= -b2_pi ? a + kTwoPi : a;
}

// Sum of the change stamps of t's ancestors: changes when any of them moves or re-parents.
inline uint32_t AncestorStamp(const Transform* t) {
  uint32_t s = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) s += p->changeStamp() + 1;
  return s;
}

// Sum of the stamps from t up to, not including, stop.
inline uint32_t ChainStamp(const Transform* t, const Transform* stop) {
  uint32_t s = 0;
  for (; t && t != stop; t = t->parent()) s += t->changeStamp() + 1;
  return s;
}

inline int DepthOf(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

inline bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance * (1 + std::fabs(a)); }

}  // namespace engine
