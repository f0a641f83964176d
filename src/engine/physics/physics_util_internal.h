// Small helpers shared by the physics module's sources: conversions and transform stamps.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

inline b2BodyType BodyTypeToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Inertia about the centre of mass (b2Body::GetInertia is about the body origin); 0 unless dynamic.
inline float InertiaAboutCentre(const b2Body* b) {
  if (b->GetType() != b2_dynamicBody) return 0;
  const b2Vec2 c = b->GetLocalCenter();
  return b->GetInertia() - b->GetMass() * b2Dot(c, c);
}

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

// A NaN or infinity reaching Box2D aborts the program (its asserts are on) or poisons every
// body it touches: refuse it with an error naming the component, its object and the value.
inline bool RefusedNonFinite(const Component* c, const char* type, const char* what,
                             std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) {
      Debug::LogError(std::string(type) + " on \"" + c->gameObject()->name + "\": " + what +
                      " is not a finite number; ignored");
      return true;
    }
  return false;
}

// Relative difference below which a pose read back from a transform counts as unchanged.
constexpr float kPoseTolerance = 1e-5f;

inline bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance * (1 + std::fabs(a)); }

}  // namespace engine
