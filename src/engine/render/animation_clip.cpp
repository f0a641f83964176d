/*
 * Evaluates keyframed tracks at a given time and works out how long a clip lasts, an explicit
 * length taking precedence over the latest key.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>

namespace engine {

Vector3 AnimationTrack::Sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The checks above guarantee a key on both sides. With keys at 0 and 0.2, t = 0.05 gives f =
  // 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float f = span > 0 ? (t - a.time) / span : 1;
  return a.value + (b.value - a.value) * f;
}

float AnimationClip::duration() const {
  if (length > 0) return length;
  float last = 0;
  for (const auto& t : tracks)
    if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
  return last;
}

}  // namespace engine
