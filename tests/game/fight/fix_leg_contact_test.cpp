// FixLegContact: the two legs are pushed apart when the thighs' force points come closer than
// 0.9, at most once per 0.5 s of real time, and not while the left thigh's limb is disabled.
// The fixture is the rig's two legs alone (thigh and shin each, no pelvis), so each leg is a
// free pair of bodies and its momentum shows the pushes it got.
#include "game/fight/fix_leg_contact.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "limb_rig.h"

namespace limb_test {
namespace {

// Thigh push 0.8 x 100 x 1 and shin push 0.8 x 100 x 0.6, for one 0.02 s step.
constexpr float kLegImpulse = (0.8f * 100 * 1 + 0.8f * 100 * 0.6f) * kStep;

class LegSeparation : public LimbRigTest {
 protected:
  void BuildLegs(float pointDistance) {
    std::vector<std::string> others;
    for (const LimbDef& def : RigLimbs()) {
      const std::string name = def.name;
      if (name.rfind("3Quad_Leg_", 0) != 0) others.push_back(name);
    }
    RigOptions options;
    options.leaveOut = others;
    BuildRig(options);
    // Each leg straight below its force point, the points this far apart.
    const float x = pointDistance / 2;
    for (auto [name, at] : Placement(x)) Limb(name)->transform()->SetLocalPosition(at);
  }

  static std::vector<std::pair<std::string, Vector2>> Placement(float x) {
    return {{"3Quad_Leg_Left", {-x, -1.9f}},
            {"3Quad_Leg_Left (1)", {-x, -3.84f}},
            {"3Quad_Leg_Right", {x, -1.9f}},
            {"3Quad_Leg_Right (1)", {x, -3.84f}}};
  }

  float Momentum(const char* side) const {
    const std::string thigh = std::string("3Quad_Leg_") + side;
    return Body(thigh)->velocity().x + Body(thigh + " (1)")->velocity().x;
  }

  // Puts the legs back where they started, at rest.
  void ResetLegs(float pointDistance) {
    for (auto [name, at] : Placement(pointDistance / 2)) {
      Rigidbody2D* rb = Body(name);
      rb->SetPosition(at);
      rb->SetRotation(0);
      rb->SetVelocity({0, 0});
      rb->SetAngularVelocity(0);
    }
  }
};

struct DistanceCase {
  float distance;
  bool pushed;
};

std::ostream& operator<<(std::ostream& os, const DistanceCase& c) { return os << "points " << c.distance << " apart"; }

class LegSeparationDistance : public LegSeparation, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(LegSeparationDistance, PushesEachLegAwayFromTheOtherBelowMinRange) {
  const DistanceCase& c = GetParam();
  BuildLegs(c.distance);
  Frames(1);  // the check runs in the first frame, its forces act in the next step
  auto* fix = Limb("3Quad_Leg_Left")->GetComponent<FixLegContact>();
  ASSERT_NE(fix, nullptr);
  EXPECT_NEAR(fix->distance, c.distance, 1e-6f);
  Frames(1);
  const float expected = c.pushed ? kLegImpulse : 0;
  EXPECT_NEAR(Momentum("Left"), -expected, 1e-3f);
  EXPECT_NEAR(Momentum("Right"), expected, 1e-3f);
  if (c.pushed) {
    // Both segments of a leg were pushed, not only the thigh.
    EXPECT_LT(Momentum("Left"), -0.8f * 100 * kStep - 0.1f);
  }
  Frames(50);  // the legs are apart now: no second push
  EXPECT_NEAR(Momentum("Left"), -expected, 1e-3f);
  EXPECT_NEAR(Momentum("Right"), expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(AroundMinRange, LegSeparationDistance,
                         ::testing::Values(DistanceCase{0.89f, true}, DistanceCase{0.9f, false},
                                           DistanceCase{0.6f, true}, DistanceCase{1.2f, false}));

TEST_F(LegSeparation, StayingCloseForTwoSecondsPushesAtMostEveryHalfSecond) {
  const float d = 0.89f;
  BuildLegs(d);
  std::vector<float> pushes;  // real time of each push seen
  for (int frame = 0; frame < 100; ++frame) {
    Frames(1);
    if (Momentum("Left") < -kLegImpulse / 2) pushes.push_back(Time::realtimeSinceStartup());
    ResetLegs(d);
  }
  ASSERT_EQ(pushes.size(), 4u);
  for (size_t i = 1; i < pushes.size(); ++i) EXPECT_GE(pushes[i] - pushes[i - 1], 0.5f - 1e-4f);
}

TEST_F(LegSeparation, NothingWhileTheLeftThighLimbIsDisabled) {
  BuildLegs(0.6f);
  Swap("3Quad_Leg_Left")->SetEnabled(false);
  Frames(10);
  EXPECT_NEAR(Momentum("Left"), 0, 1e-4f);
  EXPECT_NEAR(Momentum("Right"), 0, 1e-4f);
}

}  // namespace
}  // namespace limb_test
