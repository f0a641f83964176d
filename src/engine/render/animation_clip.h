// AnimationClip: keyframed tracks of scale, alpha and position, each on the animated object
// itself or on a child found by path, sampled with linear steps between keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/resource.h"

namespace engine {

enum class AnimatedProperty {
  Scale,     // local scale (x, y, z)
  Alpha,     // colour alpha of the object's sprite renderer, image or text (x)
  Position,  // local position, or a UI element's anchored position (x, y)
};

struct AnimationKey {
  float time = 0;  // seconds from the clip's start
  Vector3 value;
};

struct AnimationTrack {
  std::string path;  // "" for the animated object, else a child path "a/b"
  AnimatedProperty property = AnimatedProperty::Scale;
  std::vector<AnimationKey> keys;  // by time
  // Held constant before the first key and after the last.
  Vector3 Sample(float seconds) const;
};

class AnimationClip : public Resource {
 public:
  bool loop = false;
  float length = 0;  // seconds; 0: the time of the last key
  std::vector<AnimationTrack> tracks;

  float duration() const;
};

}  // namespace engine
