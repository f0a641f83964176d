// The target joint (a finger dragging a body) and the query for the body under a point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/target_joint2d.h"
#include "physics_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

using TargetJointTest = PhysicsTest;

// The body follows the target, by the point that was grabbed, and falls once let go.
TEST_F(TargetJointTest, TheGrabbedPointFollowsTheTargetUntilTheJointGoes) {
  Rigidbody2D* rb = Box("limb", {0, 0}, {2, 0.4f});
  auto* joint = rb->gameObject()->AddComponent<TargetJoint2D>();
  joint->SetAnchor({0.8f, 0});  // near the right end
  joint->SetTarget({5.8f, 4});  // moved before the joint was first built
  joint->SetMaxForce(1000);
  Steps(120);
  // The grabbed end hangs at the target; the centre below it, 0.8 m away.
  const Vector2 p = rb->position();
  EXPECT_NEAR((Vector2{5.8f, 4} - p).magnitude(), 0.8f, 0.1f);
  EXPECT_LT(p.y, 4.0f);
  Destroy(joint);
  Steps(30);
  EXPECT_LT(rb->position().y, p.y - 1) << "let go, it falls";
}

// A weak pull cannot lift a heavy body: the force is capped.
TEST_F(TargetJointTest, AWeakPullCannotLiftTheBody) {
  Rigidbody2D* rb = Box("heavy", {0, 0});
  rb->SetMass(10);
  auto* joint = rb->gameObject()->AddComponent<TargetJoint2D>();
  joint->SetTarget({0, 0});
  joint->SetMaxForce(20);  // less than its 98 N of weight
  Steps(2);
  joint->SetTarget({0, 5});
  Steps(60);
  EXPECT_LT(rb->position().y, 0);
}

TEST_F(TargetJointTest, TheBodyAtAPointIsASolidDynamicOne) {
  Rigidbody2D* moving = Box("moving", {0, 0});
  Rigidbody2D* fixed = Box("fixed", {3, 0});
  fixed->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* ghost = Box("ghost", {6, 0});
  ghost->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Steps(1);
  EXPECT_EQ(Physics2D::DynamicBodyAt({0.3f, 0.3f}), moving);
  EXPECT_EQ(Physics2D::DynamicBodyAt({3, 0}), nullptr) << "a static body cannot be picked up";
  EXPECT_EQ(Physics2D::DynamicBodyAt({6, 0}), nullptr) << "nor a trigger";
  EXPECT_EQ(Physics2D::DynamicBodyAt({0.8f, 0}), nullptr) << "outside every shape";
  EXPECT_EQ(Physics2D::DynamicBodyAt({NAN, 0}), nullptr);
}

}  // namespace
