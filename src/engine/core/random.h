// Random: the game's one seedable source of uniform random numbers (main thread only).
// The same seed gives the same sequence on every platform: the generator is mt19937_64 and the
// mapping to ranges is our own, not the standard library's distributions.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // Restarts the sequence. Without a call the state is seeded from the system's entropy.
  static void InitState(uint64_t seed);
  // The seed of the current sequence (to report a run so it can be replayed).
  static uint64_t seed();
  // Integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Float in [min, max] (either order of the bounds).
  static float Range(float min, float max);
  // Float in [0, 1].
  static float value();
};

}  // namespace engine
