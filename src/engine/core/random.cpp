#include "engine/core/random.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

struct RandomState {
  uint64_t seed = 0;
  std::mt19937_64 engine;
  bool seeded = false;
};

RandomState& State() {
  static RandomState state;
  if (!state.seeded) {
    std::random_device device;
    state.seed = (uint64_t{device()} << 32) | device();
    state.engine.seed(state.seed);
    state.seeded = true;
  }
  return state;
}

uint64_t Next() { return State().engine(); }

// Uniform in [0, span) without modulo bias: draws falling in the incomplete last block of
// size span are rejected.
uint64_t Below(uint64_t span) {
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x = Next();
  while (x >= limit) x = Next();
  return x % span;
}

}  // namespace

void Random::InitState(uint64_t seed) {
  RandomState& s = State();
  s.seed = seed;
  s.engine.seed(seed);
}

uint64_t Random::seed() { return State().seed; }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(int64_t{max} - int64_t{min});
  return static_cast<int>(int64_t{min} + static_cast<int64_t>(Below(span)));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable, every float step is exact.
  constexpr uint64_t kSteps = (uint64_t{1} << 24) - 1;
  return static_cast<float>(Next() >> 40) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
  // In double so that a span wider than the largest float does not overflow.
  const double r = min + double{value()} * (double{max} - double{min});
  // Rounding to float may step just past a bound; the range is closed.
  return std::clamp(static_cast<float>(r), std::min(min, max), std::max(min, max));
}

}  // namespace engine
