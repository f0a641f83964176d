// LimbTuning: joint stiffness, inertia and damping by limb name, the extra collision boxes
// and collision exceptions, the shin hinges and their limits, the leg separation's set-up.
#include "game/fight/limb_tuning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "../../engine/support/temp_folder.h"
#include "game/fight/fix_leg_contact.h"
#include "limb_rig.h"

namespace limb_test {
namespace {

// The tuning has already run when BuildRig() returns, so joints can be read without a frame. Every
// joint starts at kSceneFrequency, 5, a value that no rule in the table produces: a limb the
// tuning missed would show up as 5, and the head, which has no rule, must still have it.
TEST_F(LimbRigTest, JointFrequenciesByLimbName) {
  BuildRig();
  const struct {
    const char* limb;
    float frequency;
  } expected[] = {
      {"2Quad_Hand_Left (1)", 9},  {"2Quad_Hand_Right(1)", 9},      {"2Quad_Hand_Left", 4},
      {"2Quad_Hand_Right", 4},     {"3Quad_Leg_Right", 8},          {"3Quad_Leg_Left", 8},
      {"1Quad_Nect (1)_2_bot", 9}, {"2Quad_NECT (2)_1_top", 9},     {"3Quad_Leg_Left (1)", 6},
      {"3Quad_Leg_Right (1)", 6},  {"HeadPlayer", kSceneFrequency},  // no rule: the scene's value
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.limb);
    FixedJoint2D* joint = Limb(e.limb)->GetComponent<FixedJoint2D>();
    ASSERT_NE(joint, nullptr);
    // The limb's own reference must be the very joint on its object, not merely one with the same
    // settings.
    EXPECT_EQ(Swap(e.limb)->fixedJoint2D.get(), joint);
    EXPECT_FLOAT_EQ(joint->frequency(), e.frequency);
  }
}

// The default rig leaves the neck unjointed, so the option is needed to reach this rule. At 18 the
// neck is twice as stiff as the next stiffest joints, which have 9.
TEST_F(LimbRigTest, NeckIsStiffestWhenItHasAJointAndSkippedWhenNot) {
  RigOptions options;
  options.neckJoint = true;
  BuildRig(options);
  EXPECT_FLOAT_EQ(Limb("1Quad_Nect ")->GetComponent<FixedJoint2D>()->frequency(), 18);
  EXPECT_FALSE(log.HasLine(LogLevel::Error, {"1Quad_Nect "}));
}

TEST_F(LimbRigTest, NeckWithoutAJointIsNoError) {
  BuildRig();
  EXPECT_EQ(Limb("1Quad_Nect ")->GetComponent<FixedJoint2D>(), nullptr);
  EXPECT_FALSE(log.HasLine(LogLevel::Error, {"LimbTuning"}));
}

// The boxes differ in size while each body has mass 1, so an equal inertia of 0.31 shows that the
// tuning sets it rather than leaving it to the shape. The damping check is skipped for the neck,
// which has no joint here.
TEST_F(LimbRigTest, EveryLimbGetsInertiaAndCriticalDamping) {
  BuildRig();
  for (const LimbDef& def : RigLimbs()) {
    SCOPED_TRACE(def.name);
    EXPECT_NEAR(Body(def.name)->inertia(), 0.31f, 1e-5f);
    if (auto* joint = Limb(def.name)->GetComponent<FixedJoint2D>()) {
      EXPECT_FLOAT_EQ(joint->dampingRatio(), 1);
    }
  }
}

// Only the lower halves get the word; the upper arm keeps its empty nameTag.
TEST_F(LimbRigTest, ForearmsAreNamedArmInHitTexts) {
  BuildRig();
  EXPECT_EQ(Swap("2Quad_Hand_Left (1)")->nameTag, "arm");
  EXPECT_EQ(Swap("2Quad_Hand_Right(1)")->nameTag, "arm");
  EXPECT_EQ(Swap("2Quad_Hand_Left")->nameTag, "");
}

// Each extra box is a child of its limb, centred and unrotated, and has to ignore the next limb
// along, which it would otherwise push against at the joint.
TEST_F(LimbRigTest, ExtraBoxesSitOnTheirLimbAndIgnoreTheNamedSibling) {
  BuildRig();
  Frames(1);  // the limbs' start step
  const struct {
    const char* limb;
    const char* box;
    const char* sibling;
  } expected[] = {
      {"2Quad_Hand_Left", "BoxCollider_HandLeft", "2Quad_Hand_Left (1)"},
      {"2Quad_Hand_Right", "BoxCollider_HandRight", "2Quad_Hand_Right(1)"},
      {"3Quad_Leg_Left", "BoxCollider", "3Quad_Leg_Left (1)"},
      {"3Quad_Leg_Right", "BoxCollider", "3Quad_Leg_Right (1)"},
      {"2Quad_NECT (2)_1_top", "BoxCollider_Body", "1Quad_Nect (1)_2_bot"},
  };
  const int layer = LayerMask::NameToLayer("PlayerLimb");
  for (const auto& e : expected) {
    SCOPED_TRACE(e.limb);
    SwapColorOnHit* limb = Swap(e.limb);
    // Stops the test here when the box is missing, since the lines below dereference it.
    ASSERT_TRUE(limb->boxBoxCollider);
    Transform* box = limb->boxBoxCollider;
    // Only the start of the name is compared, which leaves room for a suffix on the instance's
    // name.
    EXPECT_THAT(box->gameObject()->name, ::testing::StartsWith(e.box));
    EXPECT_EQ(box->parent(), Limb(e.limb)->transform());
    EXPECT_EQ(box->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(box->localAngle(), 0);
    EXPECT_EQ(box->gameObject()->layer(), layer);
    EXPECT_EQ(limb->nameboxBoxColl, e.sibling);
    auto* collider = box->gameObject()->GetComponent<BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    // The box must count as part of the limb's body, so that what touches it moves the limb.
    EXPECT_EQ(collider->attachedRigidbody(), Body(e.limb));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(collider, Box(e.sibling)));
  }
  // Limbs outside the table must not receive a box.
  for (const char* plain :
       {"HeadPlayer", "1Quad_Nect ", "1Quad_Nect (1)_2_bot", "2Quad_Hand_Left (1)", "3Quad_Leg_Left (1)"})
    EXPECT_FALSE(Swap(plain)->boxBoxCollider) << plain;
}

// These pairs are the limbs' own boxes, not the extra ones, and are already excepted when
// BuildRig() returns.
TEST_F(LimbRigTest, ThighsStopCollidingWithTheLowerTorsoAndTheirShin) {
  BuildRig();
  for (const char* side : {"Left", "Right"}) {
    SCOPED_TRACE(side);
    const std::string thigh = std::string("3Quad_Leg_") + side;
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(Box(thigh), Box("1Quad_Nect (1)_2_bot")));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(Box(thigh), Box(thigh + " (1)")));
  }
  // The exceptions stay within one leg: the left thigh still collides with the right thigh and the
  // right shin.
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(Box("3Quad_Leg_Left"), Box("3Quad_Leg_Right")));
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(Box("3Quad_Leg_Left"), Box("3Quad_Leg_Right (1)")));
}

// Only the right shin is given a hinge beforehand, so the left covers creating one and the right
// covers reusing it; both must end with exactly one. The ranges mirror each other, -10 to 43 on
// the left and -43 to 10 on the right.
TEST_F(LimbRigTest, ShinsHangFromTheirThighOnALimitedHinge) {
  RigOptions options;
  options.shinHinge = true;
  BuildRig(options);
  const struct {
    const char* shin;
    const char* thigh;
    float lower, upper;
  } expected[] = {{"3Quad_Leg_Left (1)", "3Quad_Leg_Left", -10, 43},
                  {"3Quad_Leg_Right (1)", "3Quad_Leg_Right", -43, 10}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.shin);
    ASSERT_EQ(Limb(e.shin)->GetComponents<HingeJoint2D>().size(), 1u);  // an existing hinge is reused
    HingeJoint2D* hinge = Limb(e.shin)->GetComponent<HingeJoint2D>();
    EXPECT_EQ(hinge->connectedBody(), Body(e.thigh));
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_FLOAT_EQ(hinge->limits().min, e.lower);
    EXPECT_FLOAT_EQ(hinge->limits().max, e.upper);
    EXPECT_EQ(Swap(e.shin)->limit, Vector2(e.lower, e.upper));
    EXPECT_EQ(hinge->anchor(), Vector2(0, 0.9678017f));
    // BuildRig() put the weld's anchor at half the shin's length, 1.94 / 2 = 0.97. The tuning has
    // to move it to the hinge's 0.9678017, or the two joints would hold the knee at slightly
    // different points.
    EXPECT_EQ(Limb(e.shin)->GetComponent<FixedJoint2D>()->anchor(), hinge->anchor());  // one knee pin
    EXPECT_TRUE(hinge->autoConfigureConnectedAnchor());
    EXPECT_FALSE(hinge->enableCollision());
    EXPECT_FLOAT_EQ(Swap(e.shin)->ratioAddForceHit, 0.2f);
    EXPECT_FLOAT_EQ(Swap(e.shin)->ratioAddForceDame, 4);
  }
  EXPECT_EQ(Limb("3Quad_Leg_Left")->GetComponent<HingeJoint2D>(), nullptr);
}

// The thigh takes the boxer value of 6, while the shin's own 4 must not be overwritten by it.
TEST_F(LimbRigTest, ShinRatiosHoldInBoxerModeToo) {
  SetBoxerMode(true);
  BuildRig();
  EXPECT_FLOAT_EQ(Swap("3Quad_Leg_Left (1)")->ratioAddForceDame, 4);
  EXPECT_FLOAT_EQ(Swap("3Quad_Leg_Left")->ratioAddForceDame, 6);
}

// The shin driven hard one way from rest (a strong knock's torque) against a thigh held
// still: the knee stops at the limit on that side.
struct ShinCase {
  const char* shin;
  const char* thigh;
  float lower, upper;
  float torque;  // counter-clockwise positive: drives the joint angle down
};

// Lets GoogleTest print a readable case in its messages instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ShinCase& c) { return os << c.shin << " torque " << c.torque; }

// LimbRigTest is a plain fixture, so the parameter comes in through WithParamInterface rather than
// TestWithParam.
class ShinLimits : public LimbRigTest, public ::testing::WithParamInterface<ShinCase> {};

// Drives the shin for 60 frames of 0.02 s, 1.2 s in all, and records the extremes of the hinge
// angle. Both limits must hold throughout, and the one on the driven side must actually be
// reached.
TEST_P(ShinLimits, KneeBendsOnlyWithinItsRange) {
  const ShinCase& c = GetParam();
  BuildRig();
  // With every other limb static the torque can only turn the shin; a free thigh would turn with
  // it and the knee might never reach its limit. The name is compared as a std::string because
  // comparing two char pointers would compare addresses.
  for (const LimbDef& def : RigLimbs())
    if (def.name != std::string(c.shin)) Body(def.name)->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* shin = Body(c.shin);
  auto* hinge = Limb(c.shin)->GetComponent<HingeJoint2D>();
  Frames(1);
  // Both start far outside any possible angle, so the first sample replaces them.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    // Applied anew before each frame, which runs one fixed step, so the push lasts for the whole
    // run.
    shin->AddTorque(c.torque);
    Frames(1);
    const float angle = hinge->jointAngle();
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
    // Turning the own body counter-clockwise makes the joint angle negative.
    EXPECT_NEAR(shin->rotation() - Body(c.thigh)->rotation(), -angle, 0.5f);
  }
  // The solver lets a limit give by up to its angular slop (2 degrees) on impact.
  EXPECT_GE(lowest, c.lower - 2.5f);
  // The 2.5 is the slop plus half a degree. Example: the left shin under torque 500 is driven
  // towards -10, so its lowest angle must lie from -12.5 to just under -7.5, and its highest may
  // not pass 45.5.
  EXPECT_LE(highest, c.upper + 2.5f);
  // Without this check a knee that never moved would pass, as an angle of 0 lies within both
  // ranges.
  if (c.torque > 0) EXPECT_LT(lowest, c.lower + 2.5f);
  else EXPECT_GT(highest, c.upper - 2.5f);
}

// Two shins with both torque signs reach each of the four limits once.
INSTANTIATE_TEST_SUITE_P(BothShinsBothWays, ShinLimits,
                         ::testing::Values(ShinCase{"3Quad_Leg_Left (1)", "3Quad_Leg_Left", -10, 43, 500},
                                           ShinCase{"3Quad_Leg_Left (1)", "3Quad_Leg_Left", -10, 43, -500},
                                           ShinCase{"3Quad_Leg_Right (1)", "3Quad_Leg_Right", -43, 10, 500},
                                           ShinCase{"3Quad_Leg_Right (1)", "3Quad_Leg_Right", -43, 10, -500}));

// One component on the left thigh serves both legs: the main references point to the left leg and
// the dual ones to the right, with the "_2" pair holding the shins. A second one on the right
// thigh would handle the same legs twice.
TEST_F(LimbRigTest, LeftThighCarriesTheLegSeparation) {
  BuildRig();
  auto* fix = Limb("3Quad_Leg_Left")->GetComponent<FixLegContact>();
  ASSERT_NE(fix, nullptr);
  EXPECT_TRUE(fix->checking);
  EXPECT_EQ(fix->swapMain.get(), Swap("3Quad_Leg_Left"));
  EXPECT_EQ(fix->swapDual.get(), Swap("3Quad_Leg_Right"));
  EXPECT_EQ(fix->swapMain_2.get(), Swap("3Quad_Leg_Left (1)"));
  EXPECT_EQ(fix->swapDual_2.get(), Swap("3Quad_Leg_Right (1)"));
  EXPECT_EQ(fix->pointMain.get(), Limb("3Quad_Leg_Left")->transform()->Find("PointForce"));
  EXPECT_EQ(fix->pointDual.get(), Limb("3Quad_Leg_Right")->transform()->Find("PointForce"));
  EXPECT_FLOAT_EQ(fix->minRange, 0.9f);
  EXPECT_EQ(Limb("3Quad_Leg_Right")->GetComponent<FixLegContact>(), nullptr);
}

// The extra box on the thigh shows that boxer mode leaves out just the separation and does not end
// the tuning early.
TEST_F(LimbRigTest, BoxerModeHasNoLegSeparation) {
  SetBoxerMode(true);
  BuildRig();
  EXPECT_EQ(Limb("3Quad_Leg_Left")->GetComponent<FixLegContact>(), nullptr);
  EXPECT_TRUE(Swap("3Quad_Leg_Left")->boxBoxCollider);  // the rest of the tuning still runs
}

// A copy of a fighter that is already tuned (the endless pools copy fighters) carries the
// tuning's extra boxes and leg separation along; its own tuning keeps them, one of each,
// pointing at the copy's limbs, rather than adding a second set.
TEST_F(LimbRigTest, CopyOfATunedFighterIsTunedOnce) {
  // The original is built and run for a frame first, so that the copy is taken from a fighter
  // which already has its boxes, hinges and separation.
  BuildRig();
  Frames(1);
  GameObject* original = root;
  // Limb(), Swap() and Box() search below root, so from here on they find the copy's limbs.
  root = Instantiate(original);
  Frames(1);
  ASSERT_NE(root, original);
  const struct {
    const char* limb;
    const char* sibling;
  } boxes[] = {{"2Quad_Hand_Left", "2Quad_Hand_Left (1)"},
               {"2Quad_Hand_Right", "2Quad_Hand_Right(1)"},
               {"3Quad_Leg_Left", "3Quad_Leg_Left (1)"},
               {"3Quad_Leg_Right", "3Quad_Leg_Right (1)"},
               {"2Quad_NECT (2)_1_top", "1Quad_Nect (1)_2_bot"}};
  for (const auto& e : boxes) {
    SCOPED_TRACE(e.limb);
    int extra = 0;
    // Counts the direct children that carry a box collider. The thighs' "PointForce" child has
    // none and does not count, so a second tuning box would make the total 2.
    for (Transform* child : Limb(e.limb)->transform()->children())
      extra += child->gameObject()->GetComponent<BoxCollider2D>() != nullptr;
    EXPECT_EQ(extra, 1);
    ASSERT_TRUE(Swap(e.limb)->boxBoxCollider);
    EXPECT_EQ(Swap(e.limb)->boxBoxCollider->parent(), Limb(e.limb)->transform());
    auto* collider = Swap(e.limb)->boxBoxCollider->gameObject()->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(collider, Box(e.sibling))) << "kept off the copy's own limb";
  }
  // References still pointing at the original fighter would fail here, because Swap() now returns
  // the copy's limbs.
  const auto fixes = Limb("3Quad_Leg_Left")->GetComponents<FixLegContact>();
  ASSERT_EQ(fixes.size(), 1u);
  EXPECT_EQ(fixes[0]->swapMain.get(), Swap("3Quad_Leg_Left"));
  EXPECT_EQ(fixes[0]->swapDual.get(), Swap("3Quad_Leg_Right"));
  for (const char* thigh : {"3Quad_Leg_Left", "3Quad_Leg_Right"})
    EXPECT_EQ(Limb(thigh)->transform()->Find("PointForce")->children().size(), 1u) << thigh << ": one direction marker";
  // The copy brings its hinges along, so its tuning has to reuse them as it does a hinge from the
  // scene.
  for (const char* shin : {"3Quad_Leg_Left (1)", "3Quad_Leg_Right (1)"})
    EXPECT_EQ(Limb(shin)->GetComponents<HingeJoint2D>().size(), 1u) << shin;
}

// ---- bad scene data ----

TEST_F(LimbRigTest, MissingResourcesAreReportedAndSkipped) {
  // With an empty folder as the assets root no resource can be loaded. It has to be set before
  // BuildRig(), where the tuning asks for them; the layer settings were already read in SetUp().
  engine::testing::TempFolder empty;
  Resources::SetAssetsRoot(empty.str());
  BuildRig();
  Frames(3);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"Fixleg/BoxCollider_HandLeft", "2Quad_Hand_Left"}));
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"PosFixLeg"}));
  EXPECT_FALSE(Swap("2Quad_Hand_Left")->boxBoxCollider);
  // The leg separation still has its two markers.
  auto* fix = Limb("3Quad_Leg_Left")->GetComponent<FixLegContact>();
  // The two direction markers must exist even though "PosFixLeg" could not be loaded, and the
  // inertia below shows that the rest of the tuning went on after the errors.
  ASSERT_NE(fix, nullptr);
  EXPECT_TRUE(fix->transMainDirec);
  EXPECT_TRUE(fix->transDualDirec);
  EXPECT_FLOAT_EQ(Body("2Quad_Hand_Left")->inertia(), 0.31f);
}

TEST_F(LimbRigTest, MissingSiblingIsReportedByName) {
  RigOptions options;
  // Leaves out the shin that the right thigh's extra box is meant to ignore. The error must name
  // that shin, and the thigh still keeps its box.
  options.leaveOut = {"3Quad_Leg_Right (1)"};
  BuildRig(options);
  Frames(2);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"3Quad_Leg_Right (1)", "not found"}));
  EXPECT_TRUE(Swap("3Quad_Leg_Right")->boxBoxCollider);
}

}  // namespace
}  // namespace limb_test
