/*
 * Checks the random number source by its properties: repeatable sequences, bounds, coverage of
 * small ranges and an even spread. The generator state is shared and static, so each test seeds it
 * first, directly or through Draws, and does not depend on which tests ran before. With fixed
 * seeds the statistical checks give the same outcome on each run.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

// Seeds and then interleaves the three kinds of draw, so a difference in how any of them advances
// the shared state shows up in the 600 returned numbers.
std::vector<double> Draws(uint64_t seed) {
  Random::InitState(seed);
  std::vector<double> out;
  for (int i = 0; i < 200; ++i) {
    out.push_back(Random::Range(0, 1000));
    out.push_back(Random::Range(-1.0f, 1.0f));
    out.push_back(Random::value());
  }
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
  Random::InitState(7);
  EXPECT_EQ(Random::seed(), 7u);
}

struct IntRange {
  int min, max;
};

TEST(RandomTest, IntRangeStaysInHalfOpenBoundsAndReachesEveryValue) {
  Random::InitState(1);
  // The last range lies at the top of int: it may give INT_MAX - 2 and INT_MAX - 1, but not
  // INT_MAX.
  for (const IntRange r : {IntRange{0, 10}, {-5, 5}, {0, 1}, {-3, -1}, {INT_MAX - 2, INT_MAX}}) {
    SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.max));
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = Random::Range(r.min, r.max);
      ASSERT_GE(v, r.min);
      ASSERT_LT(v, r.max);
      seen.insert(v);
    }
    // A half-open range holds max - min values, so -5..5 has 10. With 5000 draws over ten values
    // at most, each one is expected to turn up.
    EXPECT_EQ(seen.size(), static_cast<size_t>(r.max - r.min));
  }
}

TEST(RandomTest, IntRangeOverTheWholeIntSpanStaysInBounds) {
  Random::InitState(2);
  bool negative = false, positive = false;
  for (int i = 0; i < 5000; ++i) {
    // The width here is 4294967295, which does not fit an int, so a signed subtraction of the
    // bounds would overflow.
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntRangeWithMaxNotAboveMinReturnsMin) {
  Random::InitState(3);
  for (const IntRange r : {IntRange{5, 5}, {5, 3}, {0, -10}, {INT_MAX, INT_MIN}})
    EXPECT_EQ(Random::Range(r.min, r.max), r.min) << r.min << ".." << r.max;
}

struct FloatRange {
  float min, max;
};

TEST(RandomTest, FloatRangeStaysInClosedBounds) {
  Random::InitState(4);
  // Reversed bounds such as 3, -3 still span the interval, unlike the int version, which returns
  // min. The last pair is wider than the largest float, so computing max - min as a float would
  // give infinity.
  for (const FloatRange r :
       {FloatRange{0, 1}, {-2.5f, 2.5f}, {1, 1}, {3, -3}, {0.1f, 0.1000001f}, {-FLT_MAX, FLT_MAX}}) {
    SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.max));
    const float lo = std::min(r.min, r.max), hi = std::max(r.min, r.max);
    for (int i = 0; i < 5000; ++i) {
      const float v = Random::Range(r.min, r.max);
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
}

TEST(RandomTest, ValueIsSpreadOverZeroToOne) {
  Random::InitState(5);
  double sum = 0;
  int low = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    // The comparison adds 1 or 0, so low / n is the share of draws below 0.1.
    low += v < 0.1f;
  }
  // The mean of 20000 even draws strays by about 0.002, so the tolerance of 0.02 is wide enough
  // for chance but not for a real bias.
  EXPECT_NEAR(sum / n, 0.5, 0.02);
  EXPECT_NEAR(low / double{n}, 0.1, 0.02);
}

}  // namespace
}  // namespace engine
