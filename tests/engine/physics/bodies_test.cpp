// Rigid bodies: forces, mass and inertia, MoveRotation, teleports through transforms,
// bodies under bodies, creation order, copies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/physics/fixed_joint2d.h"
#include "physics_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Drives Rigidbody2D through the physics fixture and compares pose and velocity after a counted
// number of fixed steps of 0.02 s. A pose is held by both the body and its transform: a step
// writes the body's result to the transform, and a transform moved by hand is carried into the
// body at the next step, so many tests read both. Floating bodies have no gravity or drag, which
// leaves only what the test applies; Box and Floor serve where falling and landing matter. The
// later tests feed in NaN and infinity and expect a logged error and an unharmed body.
class BodiesTest : public PhysicsTest {
 protected:
  // A 1 x 1 box of mass 1 in empty space, no drag.
  Rigidbody2D* Floating(Vector2 at = {0, 0}) {
    Rigidbody2D* rb = Box("body", at);
    rb->SetGravityScale(0);
    rb->SetDrag(0);
    rb->SetAngularDrag(0);
    return rb;
  }
};

struct ForceCase {
  Vector2 force, offset;  // offset of the point from the centre
};

class ForceAtPointTest : public BodiesTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceAtPointTest, SpinsByTheTorqueAboutTheCentreOfMass) {
  const ForceCase c = GetParam();
  Rigidbody2D* rb = Floating({2, 3});
  // m * (w * w + h * h) / 12 with all three at 1 gives 2 / 12.
  const float inertia = 1.f / 6;  // 1 x 1 box of mass 1
  EXPECT_NEAR(rb->inertia(), inertia, 1e-5f);
  rb->AddForceAtPosition(c.force, Vector2{2, 3} + c.offset);
  Steps(1);
  // The cross product of offset and force, positive when counter-clockwise. A force of (1, 0) at
  // (0, 1) gives 0 * 0 - 1 * 1 = -1.
  const float torque = c.offset.x * c.force.y - c.offset.y * c.force.x;
  const float h = 0.02f;
  // For that torque: -1 / (1/6) * 0.02 = -0.12 radians per second, or about -6.9 degrees per
  // second.
  EXPECT_NEAR(rb->angularVelocity(), torque / inertia * h * Mathf::Rad2Deg, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, c.force.x * h, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, c.force.y * h, 1e-5f);
  // The force acted for one step only.
  const float spin = rb->angularVelocity();
  // Three more steps would raise the spin further if the force were not cleared after the first
  // one.
  Steps(3);
  EXPECT_NEAR(rb->angularVelocity(), spin, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Points, ForceAtPointTest,
                         ::testing::Values(ForceCase{{1, 0}, {0, 1}},   // above: clockwise
                                           ForceCase{{1, 0}, {0, -1}},  // below: counter-clockwise
                                           ForceCase{{0, 2}, {0.5f, 0}},
                                           ForceCase{{3, 0}, {0, 0}}));  // at the centre: no spin

TEST_F(BodiesTest, ForceAddedBetweenStepsActsOnTheNextStepOnly) {
  Rigidbody2D* rb = Floating();
  rb->AddForce({10, 0});
  // Forces add up until a step uses them, unlike the MoveRotation and MovePosition targets, where
  // the last call wins.
  rb->AddForce({0, 5});
  world.Frame(0.01f);  // no step yet
  EXPECT_EQ(rb->velocity().x, 0);
  // The two frames together make up one step of 0.02 s. The waiting forces act now: 10 * 0.02 =
  // 0.2 and 5 * 0.02 = 0.1.
  world.Frame(0.01f);
  EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 0.1f, 1e-5f);
  Steps(2);
  EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-5f);
  // An impulse changes the velocity at once, with no step between: 0.1 + 1 / 1 = 1.1.
  rb->AddForce({0, 1}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().y, 1.1f, 1e-5f);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct InertiaCase {
  const char* name;
  Vector2 size, offset;
  float mass;
};

class InertiaTest : public BodiesTest, public ::testing::WithParamInterface<InertiaCase> {};

TEST_P(InertiaTest, MassIsSetAndTheInertiaOverrideHoldsAboutTheCentreOfMass) {
  const InertiaCase c = GetParam();
  Rigidbody2D* rb = Floating();
  auto* box = rb->GetComponent<BoxCollider2D>();
  box->SetSize(c.size);
  box->SetOffset(c.offset);
  rb->SetMass(c.mass);
  EXPECT_FLOAT_EQ(rb->mass(), c.mass);
  // Automatic inertia: the shape's, about its centre, scaled to the mass set (not the area).
  const float automatic = c.mass * (c.size.x * c.size.x + c.size.y * c.size.y) / 12;
  // The limb gives (0.09 + 3.61) / 12 = 0.308. The collider's offset plays no part, because the
  // inertia is about the centre of mass; about the body's origin it would be larger by 0.95
  // squared. The tolerance grows with the value.
  EXPECT_NEAR(rb->inertia(), automatic, 1e-4f * (1 + automatic));
  EXPECT_NEAR(rb->centerOfMass().x, c.offset.x, 1e-5f);
  EXPECT_NEAR(rb->centerOfMass().y, c.offset.y, 1e-5f);

  rb->SetInertia(0.31f);
  EXPECT_NEAR(rb->inertia(), 0.31f, 1e-5f);
  EXPECT_NEAR(rb->centerOfMass().y, c.offset.y, 1e-5f);
  // A torque of 1 against 0.31 for one step gives 0.0645 radians per second, about 3.7 degrees per
  // second.
  rb->AddTorque(1);
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity(), 1 / 0.31f * 0.02f * Mathf::Rad2Deg, 1e-3f);

  // Kept through shape and mass changes.
  GameObject* extra = world.CreateGameObject("extra", rb->transform());
  extra->transform()->SetLocalPosition({0, 1});
  extra->AddComponent<BoxCollider2D>();
  // The added collider and the new mass would each change an automatic inertia, so both come
  // before the check that the override still holds. The mass stays the one set, whatever the
  // number of shapes.
  rb->SetMass(c.mass * 2);
  EXPECT_NEAR(rb->inertia(), 0.31f, 1e-5f);
  EXPECT_FLOAT_EQ(rb->mass(), c.mass * 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, InertiaTest,
                         ::testing::Values(InertiaCase{"Centred", {1, 1}, {0, 0}, 1},
                                           // A limb whose origin is at its end.
                                           InertiaCase{"LimbFromItsEnd", {0.3f, 1.9f}, {0, -0.95f}, 1},
                                           InertiaCase{"Heavy", {2, 0.5f}, {0.3f, 0}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodiesTest, MoveRotationTurnsTheBodyInOneStepWithoutLeavingSpin) {
  Rigidbody2D* rb = Floating();
  rb->MoveRotation(10);
  rb->MoveRotation(30);  // the last call before the step wins
  Steps(1);
  EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
  EXPECT_NEAR(rb->transform()->angle(), 30, 1e-3f);
  // Turning 30 degrees within one step takes a high speed for that step, and none of it may remain
  // afterwards.
  EXPECT_NEAR(rb->angularVelocity(), 0, 1e-4f);
  Steps(5);
  EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
  // Against the body's own spin: it still reaches the target, and keeps its spin after.
  rb->SetAngularVelocity(90);
  rb->MoveRotation(0);
  // The spin of 90 alone would add 1.8 degrees in this step. The move has to make up for that to
  // land on 0, and then give the spin back.
  Steps(1);
  EXPECT_NEAR(rb->rotation(), 0, 1e-3f);
  EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);
}

TEST_F(BodiesTest, MovePositionReachesThePointInOneStepAndKeepsTheVelocity) {
  Rigidbody2D* rb = Floating();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->MovePosition({5, 0});
  rb->MovePosition({0.6f, 0.8f});  // the last call before the step wins
  Steps(1);
  EXPECT_NEAR(rb->position().x, 0.6f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 0.8f, 1e-4f);
  EXPECT_NEAR(rb->transform()->position().x, 0.6f, 1e-4f);
  // The move covers a distance of 1 in 0.02 s, a speed of 50, which must be gone once the step
  // ends.
  EXPECT_NEAR(rb->velocity().magnitude(), 0, 1e-5f);
  Steps(3);
  EXPECT_NEAR(rb->position().x, 0.6f, 1e-4f) << "no drift once there";
  // A dynamic body too, against its own velocity, which it keeps after the move.
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  rb->SetGravityScale(0);
  rb->SetVelocity({0, 3});
  // The upward velocity of 3 must neither shift the target nor be replaced by the speed of the
  // move.
  rb->MovePosition({-0.4f, 1.2f});
  Steps(1);
  EXPECT_NEAR(rb->position().x, -0.4f, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 3, 1e-4f);
}

// A kinematic blade moved on a track strikes a body in its way instead of overlapping it.
TEST_F(BodiesTest, MovePositionPushesWhatIsInTheWay) {
  Rigidbody2D* blade = Floating({0, 0});
  blade->SetBodyType(RigidbodyType2D::Kinematic);
  Rigidbody2D* box = Floating({1.5f, 0});
  // Moves the blade 0.1 per step, or 5 units per second. Its right face ends at 1.5, while the
  // box's left face began at 1.0, so the box has to give way by about 0.5.
  for (int i = 1; i <= 10; ++i) {
    blade->MovePosition({0.1f * i, 0});
    Steps(1);
  }
  EXPECT_GT(box->position().x, 1.5f + 0.4f) << "pushed on, not passed through";
  EXPECT_GT(box->velocity().x, 0);
}

TEST_F(BodiesTest, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
  Rigidbody2D* rb = Floating();
  rb->SetVelocity({1, 0});
  Steps(5);
  rb->transform()->SetPosition({10, -4});
  EXPECT_NEAR(rb->transform()->position().x, 10, 1e-5f);
  // The step first takes the transform's new place, then moves the body by 1 * 0.02 and writes
  // 10.02 back.
  Steps(1);
  EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(rb->position().y, -4, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
  EXPECT_NEAR(rb->transform()->position().x, 10.02f, 1e-4f);
}

TEST_F(BodiesTest, TeleportedAngleStaysContinuous) {
  Rigidbody2D* rb = Floating();
  rb->SetRotation(350);
  Steps(1);
  EXPECT_NEAR(rb->transform()->angle(), 350, 1e-3f);
  // From 350 the nearest equal angle is 355, five degrees on. Taking -5 as it stands would turn
  // the body back by almost a full circle.
  rb->transform()->SetAngle(-5);  // the same as 355
  Steps(1);
  EXPECT_NEAR(rb->rotation(), 355, 1e-3f);
  EXPECT_NEAR(rb->transform()->angle(), 355, 1e-3f);
}

TEST_F(BodiesTest, SettingTheBodyPoseIsNotUndoneByTheStaleTransform) {
  Rigidbody2D* rb = Floating();
  // Until the next step the transform still holds the old pose. The step must not take that for a
  // move made by hand, or it would pull the body back to the origin.
  rb->SetPosition({3, 4});
  rb->SetRotation(45);
  Steps(1);
  EXPECT_NEAR(rb->position().x, 3, 1e-5f);
  EXPECT_NEAR(rb->transform()->position().y, 4, 1e-5f);
  EXPECT_NEAR(rb->transform()->angle(), 45, 1e-3f);
}

TEST_F(BodiesTest, MovingAParentWithoutABodyMovesTheBodiesBelowIt) {
  GameObject* root = world.CreateGameObject("root");
  Rigidbody2D* limb = Floating({1, 0});
  limb->transform()->SetParent(root->transform());
  limb->SetVelocity({0, 1});
  Steps(2);
  // The limb, at (1, 0.04) under the root, goes to (4.96, 1) turned by 90 degrees.
  root->transform()->SetPositionAndAngle({5, 0}, 90);
  // Turned by 90 degrees, the local (1, 0.04) becomes (-0.04, 1), and adding (5, 0) gives (4.96,
  // 1). This step then adds 0.02 upward.
  Steps(1);
  EXPECT_NEAR(limb->position().x, 4.96f, 1e-3f);
  EXPECT_NEAR(limb->position().y, 1.02f, 1e-3f);
  EXPECT_NEAR(limb->rotation(), 90, 1e-3f);
  // The velocity stays (0, 1) in world space; it does not turn with the parent.
  EXPECT_NEAR(limb->velocity().y, 1, 1e-5f);
}

TEST_F(BodiesTest, ABodyUnderAnotherBodysObjectSimulatesOnItsOwn) {
  Rigidbody2D* hand = Floating({0, 0});
  hand->SetVelocity({1, 0});
  Rigidbody2D* weapon = Box("weapon", {-3, 2});
  weapon->SetDrag(0);
  Steps(5);
  const Vector2 before = weapon->position();
  weapon->transform()->SetParent(hand->transform());  // keeps its world pose: no teleport
  Steps(1);
  EXPECT_NEAR(weapon->position().x, before.x, 1e-4f);
  Steps(44);  // one second in all
  EXPECT_NEAR(hand->position().x, 1, 1e-3f);
  // The hand has moved by 1, yet the weapon's x is unchanged: a body does not inherit the motion
  // of the body above it.
  EXPECT_NEAR(weapon->position().x, -3, 1e-3f);
  // The exact fall in one second is 4.905. Box2D updates the velocity before the position, so 50
  // steps fall about 5.0, hence the wide tolerance.
  EXPECT_NEAR(weapon->position().y, 2 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(weapon->transform()->position().y, weapon->position().y, 1e-4f);
  EXPECT_EQ(weapon->transform()->parent(), hand->transform());
}

TEST_F(BodiesTest, GravityScaleSetsDirectionAndStrength) {
  for (float scale : {1.f, -1.f, 0.f, 0.5f}) {
    Rigidbody2D* rb = Box("b", {scale * 100, 0});
    rb->SetDrag(0);
    rb->SetGravityScale(scale);
    Steps(10);
    // Ten steps last 0.2 s, so a scale of 0.5 gives -0.981 and a scale of -1 gives 1.962 upward.
    EXPECT_NEAR(rb->velocity().y, -9.81f * scale * 0.2f, 1e-3f) << "scale " << scale;
    Destroy(rb->gameObject());
  }
}

// The soak's check for bodies that left the arena: only moving bodies count, on either axis,
// wherever their object sits in the hierarchy.
TEST_F(BodiesTest, DynamicBodyBeyondFindsTheMovingBodyOutsideTheReach) {
  // The floor lies beyond the reach of 500 used below, so counting static bodies would make the
  // first check fail.
  Floor(-600);  // static, far below: never counted
  Box("near", {10, 10});
  const GameObject* who = nullptr;
  Vector2 at;
  Steps(1);
  EXPECT_FALSE(Physics2D::DynamicBodyBeyond(500, &who, &at));
  GameObject* parent = world.CreateGameObject("parent");
  Rigidbody2D* far = Box("far", {0, 0});
  far->transform()->SetParent(parent->transform());
  // The body stays at the parent's origin and only the parent is moved, so the search has to use
  // world positions. The first place is too far on y, the second on x.
  for (const Vector2 place : {Vector2{0, 620}, Vector2{-700, 0}}) {
    parent->transform()->SetPosition(place);
    Steps(1);
    ASSERT_TRUE(Physics2D::DynamicBodyBeyond(500, &who, &at)) << place.x << ", " << place.y;
    EXPECT_EQ(who, far->gameObject());
    // The box still has gravity and drops slightly during the step, so the place is compared
    // loosely.
    EXPECT_NEAR(at.x, place.x, 1);
    EXPECT_NEAR(at.y, place.y, 1);
  }
  far->SetBodyType(RigidbodyType2D::Kinematic);
  Steps(1);
  EXPECT_FALSE(Physics2D::DynamicBodyBeyond(500, &who, &at)) << "a kinematic body is moved on purpose";
}

TEST_F(BodiesTest, AngularVelocityIsInDegreesPerSecond) {
  Rigidbody2D* rb = Floating();
  rb->SetAngularVelocity(90);
  Steps(50);
  EXPECT_NEAR(rb->rotation(), 90, 0.01f);
  EXPECT_NEAR(rb->transform()->angle(), 90, 0.01f);
}

TEST_F(BodiesTest, ColliderJoinsTheBodyWhateverTheCreationOrder) {
  Floor();
  // Collider first on one object, body first on another, and a child collider created in a
  // construction scope before its parent's body.
  GameObject* a = world.CreateGameObject("a");
  a->transform()->SetPosition({-3, 2});
  auto* ca = a->AddComponent<BoxCollider2D>();
  auto* ra = a->AddComponent<Rigidbody2D>();
  GameObject* b = world.CreateGameObject("b");
  b->transform()->SetPosition({0, 2});
  auto* rbB = b->AddComponent<Rigidbody2D>();
  auto* cb = b->AddComponent<BoxCollider2D>();
  GameObject* c = world.CreateGameObject("c");
  Rigidbody2D* rc = nullptr;
  BoxCollider2D* cc = nullptr;
  {
    World::ConstructionScope scope(world);
    c->transform()->SetPosition({3, 2});
    GameObject* child = world.CreateGameObject("shape", c->transform());
    // This collider is made while no body exists above it, so the link has to be found once the
    // parent gets its Rigidbody2D.
    cc = child->AddComponent<BoxCollider2D>();
    rc = c->AddComponent<Rigidbody2D>();
  }
  EXPECT_EQ(ca->attachedRigidbody(), ra);
  EXPECT_EQ(cb->attachedRigidbody(), rbB);
  EXPECT_EQ(cc->attachedRigidbody(), rc);
  // Two seconds are ample for the fall. A body whose collider had not joined it would not come to
  // rest at half a box height.
  Steps(100);
  for (Rigidbody2D* rb : {ra, rbB, rc}) EXPECT_NEAR(rb->position().y, 0.5f, 0.02f) << rb->gameObject()->name;
}

TEST_F(BodiesTest, ReparentedColliderMovesToTheBodyAboveIt) {
  Rigidbody2D* a = Floating({0, 0});
  Rigidbody2D* b = Floating({5, 0});
  GameObject* part = world.CreateGameObject("part", a->transform());
  part->transform()->SetLocalPosition({0, 1});
  auto* shape = part->AddComponent<CircleCollider2D>();
  EXPECT_EQ(shape->attachedRigidbody(), a);
  const Vector2 centreA = a->worldCenterOfMass();
  EXPECT_GT(centreA.y, 0.1f);  // the extra shape moved the centre of mass up
  part->transform()->SetParent(b->transform());
  // The new owner is known right after SetParent, without a step; the centres of mass below are
  // also read at once.
  EXPECT_EQ(shape->attachedRigidbody(), b);
  EXPECT_NEAR(a->worldCenterOfMass().y, 0, 1e-5f);
  // Only y is compared: the part keeps its world place, so it is as high above this body as it was
  // above the first, but off to the side.
  EXPECT_NEAR(b->worldCenterOfMass().y, centreA.y, 1e-4f);  // same shape, same place
  part->transform()->SetParent(nullptr);
  // With no body above it the collider belongs to none, and the centre of mass of the body it left
  // returns to the middle of its own box.
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);
  EXPECT_NEAR(b->worldCenterOfMass().y, 0, 1e-5f);
}

TEST_F(BodiesTest, ShapesScaleWithTheirTransform) {
  Floor();
  Rigidbody2D* rb = Box("big", {0, 3});
  rb->transform()->SetLocalScale({2, 2, 1});
  Steps(100);
  // Twice the size rests at a half height of 1. The second scale halves y alone, so the box then
  // settles at 0.25, which shows that a scale change in mid-simulation reaches the shape.
  EXPECT_NEAR(rb->position().y, 1, 0.02f);
  rb->transform()->SetLocalScale({1, 0.5f, 1});
  Steps(100);
  EXPECT_NEAR(rb->position().y, 0.25f, 0.02f);
}

TEST_F(BodiesTest, RemovingTheBodyMakesItsCollidersStatic) {
  Rigidbody2D* rb = Box("b", {0, 5});
  auto* shape = rb->GetComponent<BoxCollider2D>();
  Steps(10);
  Destroy(rb);
  Steps(1);  // still simulated in this frame; removed at its end
  // Read after the body is gone, so this is the height at which the collider was left hanging.
  const float y = shape->transform()->position().y;
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);
  Rigidbody2D* falling = Box("falling", {0, 7});
  Steps(100);
  // Both boxes are 1 high, so the centres rest half a box plus half a box apart.
  EXPECT_NEAR(falling->position().y, y + 1, 0.05f);  // it rests on the static box
}

TEST_F(BodiesTest, InstantiateCopiesTheBodyShapeAndJoint) {
  GameObject* original = world.CreateGameObject("limb");
  original->transform()->SetPosition({0, 5});
  original->AddComponent<BoxCollider2D>()->SetSize({0.3f, 2});
  auto* rb = original->AddComponent<Rigidbody2D>();
  rb->SetMass(2);
  rb->SetGravityScale(0.5f);
  rb->SetInertia(0.31f);
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  auto* joint = original->AddComponent<FixedJoint2D>();
  joint->SetFrequency(8);
  joint->SetDampingRatio(1);
  joint->SetBreakForce(3000);

  // The copy is made 4 units to the side of the original, so a joint that copied the original's
  // anchor would pull it away from x = 4 in the step below.
  GameObject* copy = Instantiate(original, Vector3{4, 5}, 0);
  auto* crb = copy->GetComponent<Rigidbody2D>();
  ASSERT_NE(crb, nullptr);
  EXPECT_FLOAT_EQ(crb->mass(), 2);
  EXPECT_FLOAT_EQ(crb->gravityScale(), 0.5f);
  EXPECT_NEAR(crb->inertia(), 0.31f, 1e-5f);
  EXPECT_EQ(crb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
  EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->size(), (Vector2{0.3f, 2}));
  EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->attachedRigidbody(), crb);
  auto* cj = copy->GetComponent<FixedJoint2D>();
  ASSERT_NE(cj, nullptr);
  EXPECT_FLOAT_EQ(cj->frequency(), 8);
  EXPECT_FLOAT_EQ(cj->breakForce(), 3000);
  Steps(1);
  // No connected body was set, so the joint holds the copy to the world, and it does so by the end
  // of the first step.
  EXPECT_TRUE(cj->isConnected());
  EXPECT_NEAR(crb->position().x, 4, 1e-4f);  // welded to the world where it was made
}

}  // namespace

namespace {

TEST_F(BodiesTest, NonFiniteValuesAreRefusedWithAnErrorInsteadOfReachingBox2D) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Floor();
  Rigidbody2D* rb = Box("victim", {0, 0.6f});
  Debug::Capture log;
  rb->AddForce({nan, 0});
  rb->AddForceAtPosition({1, 0}, {inf, 0});
  rb->AddTorque(nan);
  rb->SetVelocity({0, inf});
  rb->SetMass(nan);
  rb->MoveRotation(nan);
  rb->GetComponent<BoxCollider2D>()->SetSize({nan, 1});
  // Runs the simulation on, so a bad value that slipped into the body would spread to its position
  // and fail the checks below.
  Steps(30);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"Rigidbody2D on \"victim\"", "force", "not a finite number"}));
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"velocity"}));
  // A refused setter leaves the old value, here the mass of 1.
  EXPECT_FLOAT_EQ(rb->mass(), 1);
  EXPECT_TRUE(std::isfinite(rb->position().y));
  // This goes round the body's setters: the bad position sits in the transform until the step
  // reads it, so it needs a check of its own there.
  rb->transform()->SetPosition({nan, 0});
  Steps(1);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"\"victim\"", "not finite"}));
  EXPECT_TRUE(std::isfinite(rb->position().x));
  // This object has a bad position before it has a body, so there is no earlier good pose to keep
  // and the body starts at the origin.
  GameObject* lost = world.CreateGameObject("lost");
  lost->transform()->SetPosition({inf, 0});
  lost->AddComponent<BoxCollider2D>();
  lost->AddComponent<Rigidbody2D>();
  Steps(1);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"\"lost\"", "starts at the origin"}));
}

}  // namespace

namespace {

struct PoisonCase {
  const char* name;
  const char* logged;  // what the error names
  // A plain function pointer, so the lambdas in the table can't capture anything; what they change
  // has to come in as arguments.
  void (*set)(Rigidbody2D* faller, BoxCollider2D* floor, float bad);
};

class NonFiniteSettingTest : public BodiesTest, public ::testing::WithParamInterface<PoisonCase> {};

// A box dropped onto a floor: a NaN or infinity in its settings, its collider's or the world's
// would spread NaN through the contact into the box's pose (and into every body it touches).
TEST_P(NonFiniteSettingTest, IsRefusedAndTheBoxStillLandsOnTheFloor) {
  const PoisonCase c = GetParam();
  auto* floor = Floor()->GetComponent<BoxCollider2D>();
  Rigidbody2D* box = Box("faller", {0, 1.5f});
  Debug::Capture log;
  // Both bad values go through the same setter in turn, before the first step is run.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    c.set(box, floor, bad);
  Steps(60);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {c.logged, "not a finite"}));
  // Half a box above the floor: the box fell from 1.5 and came to rest, so the refused settings
  // kept usable values.
  EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(box->position().x, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NonFiniteSettingTest,
    ::testing::Values(PoisonCase{"Drag", "drag", [](Rigidbody2D* rb, BoxCollider2D*, float v) { rb->SetDrag(v); }},
                      PoisonCase{"AngularDrag", "angular drag",
                                 [](Rigidbody2D* rb, BoxCollider2D*, float v) { rb->SetAngularDrag(v); }},
                      PoisonCase{"Friction", "friction",
                                 [](Rigidbody2D* rb, BoxCollider2D* floor, float v) {
                                   // Contact friction is mixed from both colliders, so each side
                                   // gets the bad value.
                                   rb->GetComponent<BoxCollider2D>()->SetFriction(v);
                                   floor->SetFriction(v);
                                 }},
                      PoisonCase{"Bounciness", "bounciness",
                                 [](Rigidbody2D* rb, BoxCollider2D*, float v) {
                                   rb->GetComponent<BoxCollider2D>()->SetBounciness(v);
                                 }},
                      PoisonCase{"Gravity", "gravity",
                                 [](Rigidbody2D*, BoxCollider2D*, float v) {
                                   Physics2D::SetGravity({0, v});
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Only solid static colliders the body collides with count, and a flip of the body's scale made
// just now counts before the fixtures are rebuilt at the next step.
TEST_F(BodiesTest, OverlapsStaticAtSeesOnlyTheSolidStaticColliderAtThatPose) {
  // The poses below are asked about, not taken: the stick itself stays near y = 5 throughout the
  // test.
  GameObject* floor = Floor(0);  // y -1..0
  Rigidbody2D* stick = Box("Stick", {0, 5}, {0.2f, 1});
  stick->GetComponent<BoxCollider2D>()->SetOffset({0, 1});  // 0.5..1.5 above its pivot
  stick->SetGravityScale(0);
  Steps(1);
  // With its pivot at 0.1 the collider spans 0.6 to 1.6, clear of the floor.
  EXPECT_FALSE(stick->OverlapsStaticAt({0, 0.1f}, 0)) << "standing on the floor";
  // Turned by 180 degrees it spans -1.4 to -0.4, which cuts into the floor's -1 to 0.
  EXPECT_TRUE(stick->OverlapsStaticAt({0, 0.1f}, 180)) << "turned down into it";
  // Lying level it is 0.2 thick, so around 0.3 it spans 0.2 to 0.4 and stays clear.
  EXPECT_FALSE(stick->OverlapsStaticAt({0, 0.3f}, 90)) << "lying level, above it";
  EXPECT_FALSE(stick->OverlapsStaticAt({0, 5}, 180)) << "where it is now, in the air";
  // A y scale of -1 puts the shape below the pivot, the same span as the 180 degree turn. No step
  // follows, so the query has to read the scale itself.
  stick->transform()->SetLocalScale({1, -1, 1});
  EXPECT_TRUE(stick->OverlapsStaticAt({0, 0.1f}, 0)) << "mirrored down into it, not yet stepped";
  stick->transform()->SetLocalScale({1, 1, 1});

  // A dynamic body, a trigger and a layer the stick ignores are no arena.
  floor->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  // The crate fills the place of the floor around x = 0, so the stick would overlap both it and
  // the trigger there.
  Rigidbody2D* crate = Box("Crate", {0, -0.5f}, {4, 1});
  crate->SetGravityScale(0);
  // This one is solid and static and covers the same heights around x = 10. Only its layer can
  // keep it out of the answer.
  GameObject* limit = world.CreateGameObject("Limit");
  limit->transform()->SetPosition({10, -0.5f});
  limit->AddComponent<BoxCollider2D>()->SetSize({4, 1});
  limit->SetLayer(LayerMask::NameToLayer("LIMIT"));
  stick->gameObject()->SetLayer(LayerMask::NameToLayer("Player"));
  Steps(1);
  EXPECT_FALSE(stick->OverlapsStaticAt({0, 0.1f}, 180));
  EXPECT_FALSE(stick->OverlapsStaticAt({10, 0.1f}, 180));
  // Nothing but the stick's layer changes, and no step follows, so the query goes by the layer as
  // it is at the call.
  stick->gameObject()->SetLayer(0);
  EXPECT_TRUE(stick->OverlapsStaticAt({10, 0.1f}, 180)) << "a layer it collides with";
}
