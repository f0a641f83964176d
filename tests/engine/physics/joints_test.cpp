// Joints: breaking, hinge limits and their sign, enable/disable keeping the captured pose,
// reconnecting, and the weld's spring frequency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "physics_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

using JointsTest = PhysicsTest;

// Adds a torque to its body before every step.
class Twister : public Component {
 public:
  float torque = 0;
  void FixedUpdate() override { GetComponent<Rigidbody2D>()->AddTorque(torque); }
};

// Records the break messages of the joints on its object.
class BreakListener : public Component {
 public:
  int breaks = 0;
  float force = 0, torque = 0;
  void OnJointBreak2D(Joint2D* j) override {
    ++breaks;
    force = j->reactionForce().magnitude();
    torque = std::fabs(j->reactionTorque());
  }
};

struct BreakCase {
  const char* name;
  float breakForce, breakTorque;
  Vector2 anchor;
  bool breaks;
};

class BreakTest : public JointsTest, public ::testing::WithParamInterface<BreakCase> {};

// A body of mass 1 hangs from the world by a weld: the weld carries 9.81 N (and 9.81 N m
// when it holds the body 1 m from its centre).
TEST_P(BreakTest, ReactionOverTheLimitRemovesTheJointAndItsComponent) {
  const BreakCase c = GetParam();
  Rigidbody2D* rb = Box("weight", {0, 0});
  auto* joint = rb->gameObject()->AddComponent<FixedJoint2D>();
  joint->SetAnchor(c.anchor);
  joint->SetBreakForce(c.breakForce);
  joint->SetBreakTorque(c.breakTorque);
  auto* listener = rb->gameObject()->AddComponent<BreakListener>();
  Handle<FixedJoint2D> handle(joint);
  Steps(1);
  // The message comes once, while the broken joint still reports what broke it.
  EXPECT_EQ(listener->breaks, c.breaks ? 1 : 0);
  if (c.breaks) {
    EXPECT_TRUE(listener->force > c.breakForce || listener->torque > c.breakTorque);
  }
  EXPECT_EQ(rb->GetComponent<FixedJoint2D>() == nullptr, c.breaks);
  EXPECT_EQ(handle == nullptr, c.breaks);  // destroyed at the end of the breaking frame
  Steps(25);
  EXPECT_EQ(listener->breaks, c.breaks ? 1 : 0);
  if (c.breaks) {
    EXPECT_LT(rb->position().y, -0.5f);
  } else {
    EXPECT_NEAR(rb->position().y, 0, 0.01f);
    EXPECT_NEAR(joint->reactionForce().magnitude(), 9.81f, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, BreakTest,
                         ::testing::Values(BreakCase{"ForceExceeded", 5, INFINITY, {0, 0}, true},
                                           BreakCase{"ForceHeld", 50, INFINITY, {0, 0}, false},
                                           BreakCase{"TorqueExceeded", INFINITY, 5, {1, 0}, true},
                                           BreakCase{"TorqueHeld", INFINITY, 50, {1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// breakAction Disable: the same overload switches the joint off and keeps its component,
// which welds again when enabled.
TEST_F(JointsTest, DisableOnBreakKeepsTheComponentForReuse) {
  Rigidbody2D* rb = Box("weight", {0, 0});
  auto* joint = rb->gameObject()->AddComponent<FixedJoint2D>();
  joint->breakAction = JointBreakAction2D::Disable;
  joint->SetBreakForce(5);
  auto* listener = rb->gameObject()->AddComponent<BreakListener>();
  Handle<FixedJoint2D> handle(joint);
  Steps(2);
  EXPECT_EQ(listener->breaks, 1);
  ASSERT_TRUE(handle) << "the component stays";
  EXPECT_FALSE(joint->enabled());
  EXPECT_FALSE(joint->isConnected());
  Steps(10);
  EXPECT_LT(rb->position().y, -0.05f) << "nothing holds the body";
  joint->SetBreakForce(INFINITY);
  joint->SetEnabled(true);
  Steps(1);
  EXPECT_TRUE(joint->isConnected());
  Steps(60);
  EXPECT_NEAR(rb->position().y, 0, 0.05f) << "held at the anchor it captured first";
  EXPECT_EQ(listener->breaks, 1);
}

struct HingeCase {
  const char* name;
  float startAngle;  // the shin's rotation when the hinge connects
  float torque;
  float endJointAngle;
};

class HingeLimitTest : public JointsTest, public ::testing::WithParamInterface<HingeCase> {};

// A shin hinged at its top end to a fixed thigh, twisted hard one way for two seconds.
TEST_P(HingeLimitTest, KeepsTheAngleSinceConnectionWithinTheLimits) {
  const HingeCase c = GetParam();
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* thigh = Box("thigh", {0, 2.9f}, {0.3f, 1.9f});
  thigh->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* shin = Box("shin", {0, 0.97f}, {0.3f, 1.94f});
  shin->SetInertia(0.31f);
  shin->transform()->SetAngle(c.startAngle);
  auto* hinge = shin->gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({0, 0.9678017f});
  hinge->SetConnectedBody(thigh);
  hinge->SetLimits({-10, 43});
  hinge->SetUseLimits(true);
  shin->gameObject()->AddComponent<Twister>()->torque = c.torque;
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    lo = std::min(lo, hinge->jointAngle());
    hi = std::max(hi, hinge->jointAngle());
    // The joint angle is the connected body's turn minus the own body's, since connection.
    EXPECT_NEAR(hinge->jointAngle(), thigh->rotation() - shin->rotation() - hinge->referenceAngle(), 0.01f);
  }
  // Box2D lets a hard-pushed limit give by a fraction of a degree.
  EXPECT_GE(lo, -11.f);
  EXPECT_LE(hi, 44.f);
  EXPECT_NEAR(hinge->jointAngle(), c.endJointAngle, 0.5f);
  EXPECT_NEAR(hinge->referenceAngle(), -c.startAngle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shins, HingeLimitTest,
                         ::testing::Values(HingeCase{"CounterClockwise", 0, 30, -10},
                                           HingeCase{"Clockwise", 0, -30, 43}, HingeCase{"FromABentPose", -20, 30, -10},
                                           HingeCase{"FromABentPoseClockwise", -20, -30, 43}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointsTest, TurningTheOwnBodyCounterClockwiseMakesTheHingeAngleNegative) {
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* own = Box("own", {0, 0});
  auto* hinge = own->gameObject()->AddComponent<HingeJoint2D>();
  Steps(1);
  own->SetRotation(10);
  Steps(1);
  EXPECT_NEAR(hinge->jointAngle(), -10, 0.05f);
}

TEST_F(JointsTest, ReenabledJointPullsBackToThePoseCapturedAtConnection) {
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* own = Box("own", {0, 0});
  own->SetAngularDrag(0);
  auto* weld = own->gameObject()->AddComponent<FixedJoint2D>();
  Steps(1);
  ASSERT_TRUE(weld->isConnected());
  weld->SetEnabled(false);
  EXPECT_FALSE(weld->isConnected());
  own->SetPosition({0.5f, 0.3f});
  own->SetRotation(40);
  Steps(5);
  weld->SetEnabled(true);
  Steps(100);
  EXPECT_TRUE(weld->isConnected());
  EXPECT_NEAR(weld->referenceAngle(), 0, 1e-4f);
  EXPECT_NEAR(own->rotation(), 0, 0.5f);
  EXPECT_NEAR(own->position().x, 0, 0.01f);
  EXPECT_NEAR(own->position().y, 0, 0.01f);
}

TEST_F(JointsTest, ConnectingToAnotherBodyWeldsAtTheCurrentPose) {
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* weapon = Box("weapon", {0, 0});
  Rigidbody2D* hand = Box("hand", {3, 1});
  hand->SetRotation(25);
  auto* weld = weapon->gameObject()->AddComponent<FixedJoint2D>();
  weld->SetEnabled(false);
  Steps(2);
  weld->SetConnectedBody(hand);
  weld->SetEnabled(true);
  Steps(1);
  EXPECT_NEAR(weld->referenceAngle(), 25, 1e-3f);
  EXPECT_NEAR(weld->connectedAnchor().x, Rotate({-3, -1}, -25).x, 1e-3f);
  hand->SetAngularVelocity(45);
  Steps(50);
  // Weapon and hand turn together, the weapon where it was welded: no snap.
  EXPECT_NEAR(hand->rotation() - weapon->rotation(), 25, 0.5f);
  EXPECT_NEAR(Vector2::Distance(hand->position(), weapon->position()), std::sqrt(10.f), 0.02f);
}

struct SpringCase {
  const char* name;
  float dampingRatio;
};

class WeldSpringTest : public JointsTest, public ::testing::WithParamInterface<SpringCase> {};

// A limb whose origin is at its end, welded to the world at its centre of mass with a 1 Hz
// spring: it swings about the centre with a period of 1 s, or settles without swinging back
// when critically damped. (Stiffness from the inertia about the origin would be 4x too high.)
TEST_P(WeldSpringTest, AngularSpringHasTheSetFrequency) {
  const SpringCase c = GetParam();
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* limb = Box("limb", {0, 0});
  auto* box = limb->GetComponent<BoxCollider2D>();
  box->SetSize({0.3f, 1.9f});
  box->SetOffset({0, -0.95f});
  limb->SetInertia(0.31f);
  limb->SetAngularDrag(0);
  auto* weld = limb->gameObject()->AddComponent<FixedJoint2D>();
  weld->SetAnchor({0, -0.95f});
  weld->SetFrequency(1);
  weld->SetDampingRatio(c.dampingRatio);
  Steps(1);
  limb->SetAngularVelocity(60);
  std::vector<float> crossings;
  float last = limb->rotation(), minimum = 0;
  for (int i = 1; i <= 200; ++i) {
    Steps(1);
    const float a = limb->rotation();
    minimum = std::min(minimum, a);
    if ((last > 0) != (a > 0)) crossings.push_back(i * 0.02f - 0.02f * a / (a - last));
    last = a;
  }
  if (c.dampingRatio == 0) {
    ASSERT_GE(crossings.size(), 6u);
    const float period = 2 * (crossings.back() - crossings.front()) / (crossings.size() - 1);
    EXPECT_NEAR(period, 1, 0.03f);
  } else {
    EXPECT_GT(minimum, -0.5f);
    EXPECT_NEAR(last, 0, 0.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Damping, WeldSpringTest,
                         ::testing::Values(SpringCase{"Undamped", 0}, SpringCase{"Critical", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointsTest, JointWhoseConnectedBodyIsDestroyedRestsInsteadOfPinningToTheWorld) {
  Rigidbody2D* hand = Box("hand", {0, 0});
  hand->SetBodyType(RigidbodyType2D::Kinematic);
  Rigidbody2D* weapon = Box("weapon", {2, 0});
  auto* weld = weapon->gameObject()->AddComponent<FixedJoint2D>();
  weld->SetConnectedBody(hand);
  Steps(5);
  EXPECT_NEAR(weapon->position().y, 0, 0.01f);
  Destroy(hand->gameObject());
  Steps(20);
  EXPECT_FALSE(weld->isConnected());
  EXPECT_LT(weapon->position().y, -0.5f);  // falls
  weld->SetConnectedBody(nullptr);         // now to the world, where it is
  Steps(1);
  const float y = weapon->position().y;
  Steps(20);
  EXPECT_TRUE(weld->isConnected());
  EXPECT_NEAR(weapon->position().y, y, 0.01f);
}

TEST_F(JointsTest, JointWaitsForItsBodiesAndLeavesWithThem) {
  Physics2D::SetGravity({0, 0});
  GameObject* go = world.CreateGameObject("late");
  auto* weld = go->AddComponent<FixedJoint2D>();  // before any body exists
  Steps(1);
  EXPECT_FALSE(weld->isConnected());
  go->AddComponent<BoxCollider2D>();
  auto* rb = go->AddComponent<Rigidbody2D>();
  Steps(1);
  EXPECT_TRUE(weld->isConnected());
  go->SetActive(false);
  EXPECT_FALSE(weld->isConnected());
  go->SetActive(true);
  Steps(1);
  EXPECT_TRUE(weld->isConnected());
  Destroy(rb);
  Steps(2);
  EXPECT_FALSE(weld->isConnected());
}

}  // namespace

namespace {

struct NonFiniteCase {
  const char* name;
  const char* logged;  // the setting the error names
  void (*set)(FixedJoint2D* weld, HingeJoint2D* hinge, float bad);
};

class JointNonFiniteTest : public JointsTest, public ::testing::WithParamInterface<NonFiniteCase> {};

// A chain of two boxes, welded and hinged to the world, each under load: a NaN or infinity
// given to a joint would abort in Box2D's asserts or turn the bodies' poses into NaN.
TEST_P(JointNonFiniteTest, IsRefusedWithAnErrorAndTheJointKeepsWorking) {
  const NonFiniteCase c = GetParam();
  Rigidbody2D* welded = Box("welded", {0, 0});
  auto* weld = welded->gameObject()->AddComponent<FixedJoint2D>();
  weld->SetFrequency(4);
  Rigidbody2D* hinged = Box("hinged", {3, 0});
  auto* hinge = hinged->gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetUseLimits(true);
  hinge->SetLimits({-10, 10});
  Steps(2);
  Debug::Capture log;
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    c.set(weld, hinge, bad);
    Steps(10);
  }
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"Joint2D on \"", c.logged, "not a finite number"}));
  for (Rigidbody2D* rb : {welded, hinged}) {
    EXPECT_NEAR(rb->position().y, 0, 0.05f) << rb->gameObject()->name;
    EXPECT_TRUE(std::isfinite(rb->position().x)) << rb->gameObject()->name;
  }
  EXPECT_TRUE(weld->isConnected());
  EXPECT_TRUE(hinge->isConnected());
  EXPECT_FLOAT_EQ(weld->frequency(), 4);
  EXPECT_FLOAT_EQ(hinge->limits().min, -10);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, JointNonFiniteTest,
    ::testing::Values(NonFiniteCase{"Anchor", "anchor",
                                    [](FixedJoint2D* w, HingeJoint2D* h, float v) {
                                      w->SetAnchor({v, 0});
                                      h->SetAnchor({0, v});
                                    }},
                      NonFiniteCase{"ConnectedAnchor", "connected anchor",
                                    [](FixedJoint2D* w, HingeJoint2D* h, float v) {
                                      w->SetConnectedAnchor({v, 0});
                                      h->SetConnectedAnchor({0, v});
                                    }},
                      NonFiniteCase{"HingeLimits", "limits",
                                    [](FixedJoint2D*, HingeJoint2D* h, float v) {
                                      h->SetLimits({v, 10});
                                    }},
                      NonFiniteCase{"WeldFrequency", "frequency",
                                    [](FixedJoint2D* w, HingeJoint2D*, float v) { w->SetFrequency(v); }},
                      NonFiniteCase{"WeldDampingRatio", "damping ratio",
                                    [](FixedJoint2D* w, HingeJoint2D*, float v) { w->SetDampingRatio(v); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
