// A fighter-sized ragdoll of 13 boxes: it lands and comes to rest at full speed and in slow
// motion, and the same scripted world gives the same poses twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "physics_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Standing pose, feet at y = 0, metres; each bone welded to its parent at `joint`.
struct Bone {
  const char* name;
  Vector2 center, size;
  int parent;
  Vector2 joint;
  float frequency;
  float hingeMin = 0, hingeMax = 0;  // shins: the limited hinge at the knee
};

const Bone kBones[] = {
    {"pelvis", {0, 4.04f}, {1.3f, 0.4f}, -1, {}, 0},
    {"torsoBottom", {0, 4.74f}, {0.8f, 1}, 0, {0, 4.24f}, 9},
    {"torsoTop", {0, 5.74f}, {0.9f, 1}, 1, {0, 5.24f}, 9},
    {"neck", {0, 6.44f}, {0.3f, 0.4f}, 2, {0, 6.24f}, 18},
    {"head", {0, 7.04f}, {0.8f, 0.8f}, 3, {0, 6.64f}, 10},
    {"upperArmL", {-1.4f, 6}, {1.9f, 0.3f}, 2, {-0.45f, 6}, 4},
    {"upperArmR", {1.4f, 6}, {1.9f, 0.3f}, 2, {0.45f, 6}, 4},
    {"forearmL", {-3.3f, 6}, {1.9f, 0.3f}, 5, {-2.35f, 6}, 9},
    {"forearmR", {3.3f, 6}, {1.9f, 0.3f}, 6, {2.35f, 6}, 9},
    {"thighL", {-0.45f, 2.89f}, {0.3f, 1.9f}, 0, {-0.45f, 3.84f}, 8},
    {"thighR", {0.45f, 2.89f}, {0.3f, 1.9f}, 0, {0.45f, 3.84f}, 8},
    {"shinL", {-0.45f, 0.97f}, {0.3f, 1.94f}, 9, {-0.45f, 1.9378f}, 6, -10, 43},
    {"shinR", {0.45f, 0.97f}, {0.3f, 1.94f}, 10, {0.45f, 1.9378f}, 6, -43, 10},
};
constexpr int kBoneCount = sizeof(kBones) / sizeof(kBones[0]);

struct Ragdoll {
  std::vector<Rigidbody2D*> bodies;
  std::vector<Joint2D*> joints;
};

Ragdoll BuildRagdoll(World& world, Vector2 at) {
  Ragdoll r;
  GameObject* root = world.CreateGameObject("Fighter");
  root->transform()->SetPosition(at);
  const int layer = LayerMask::NameToLayer("PlayerLimb");
  for (const Bone& b : kBones) {
    GameObject* limb = world.CreateGameObject(b.name, root->transform());
    limb->SetLayer(layer);
    limb->transform()->SetLocalPosition(b.center);
    limb->AddComponent<BoxCollider2D>()->SetSize(b.size);
    auto* rb = limb->AddComponent<Rigidbody2D>();
    rb->SetInertia(0.31f);
    r.bodies.push_back(rb);
    if (b.parent < 0) continue;
    auto* weld = limb->AddComponent<FixedJoint2D>();
    weld->SetAnchor(b.joint - b.center);
    weld->SetConnectedBody(r.bodies[b.parent]);
    weld->SetFrequency(b.frequency);
    weld->SetDampingRatio(1);
    r.joints.push_back(weld);
    if (b.hingeMin == b.hingeMax) continue;
    auto* hinge = limb->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 0.9678017f});
    hinge->SetConnectedBody(r.bodies[b.parent]);
    hinge->SetLimits({b.hingeMin, b.hingeMax});
    hinge->SetUseLimits(true);
    r.joints.push_back(hinge);
  }
  return r;
}

Vector2 Centroid(const Ragdoll& r) {
  Vector2 sum;
  for (Rigidbody2D* rb : r.bodies) sum += rb->position();
  return sum / static_cast<float>(r.bodies.size());
}

// Distance between the two ends of a joint: 0 when it holds.
float JointError(const Joint2D* j) {
  const Vector2 own = j->transform()->TransformPoint(j->anchor());
  const Vector2 other = j->connectedBody()->transform()->TransformPoint(j->connectedAnchor());
  return Vector2::Distance(own, other);
}

struct Speed {
  const char* name;
  float timeScale;
};

// It lands on its feet and stays standing; the soft shoulders (4 Hz) carry long arms, whose
// swing takes this long to die down.
constexpr float kSettleSeconds = 16;

class RagdollStabilityTest : public PhysicsTest, public ::testing::WithParamInterface<Speed> {};

TEST_P(RagdollStabilityTest, DroppedOnTheFloorComesToRestWithoutExplodingOrDrifting) {
  const float scale = GetParam().timeScale;
  Time::SetTimeScale(scale);
  Time::SetFixedDeltaTime(0.02f * scale);
  Floor(0, 200);
  const Vector2 dropAt{0, 2};
  Ragdoll r = BuildRagdoll(world, dropAt);
  ASSERT_EQ(static_cast<int>(r.bodies.size()), kBoneCount);

  float fastest = 0, worstJoint = 0, lowest = 1e9f;
  Vector2 centroidSecondLast;
  bool sampledLast = false;
  while (Time::time() < kSettleSeconds) {
    world.Frame(1.f / 60);
    for (Rigidbody2D* rb : r.bodies) {
      fastest = std::max(fastest, rb->velocity().magnitude());
      lowest = std::min(lowest, rb->position().y);
    }
    if (Time::fixedTime() > 0.1f)
      for (const Joint2D* j : r.joints) worstJoint = std::max(worstJoint, JointError(j));
    if (!sampledLast && Time::time() >= kSettleSeconds - 1) {
      centroidSecondLast = Centroid(r);
      sampledLast = true;
    }
  }
  EXPECT_LT(fastest, 20.f);  // a 2 m drop and a fall over: well below 20 m/s
  EXPECT_LT(worstJoint, 0.15f);
  EXPECT_GT(lowest, 0.1f);  // nothing sank into the floor (limbs are 0.3 thick)
  for (const Joint2D* j : r.joints) EXPECT_TRUE(j->isConnected()) << j->gameObject()->name;
  for (Rigidbody2D* rb : r.bodies) {
    EXPECT_LT(rb->velocity().magnitude(), 0.05f) << rb->gameObject()->name;
    EXPECT_LT(std::abs(rb->angularVelocity()), 3.f) << rb->gameObject()->name;
  }
  const Vector2 end = Centroid(r);
  EXPECT_LT(Vector2::Distance(end, centroidSecondLast), 0.01f);  // no creeping in the last second
  EXPECT_LT(std::abs(end.x - dropAt.x), 6.f);                    // at most a fall over, no sliding away
}

INSTANTIATE_TEST_SUITE_P(TimeScales, RagdollStabilityTest,
                         ::testing::Values(Speed{"Normal", 1}, Speed{"SlowMotion", 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

// FNV-1a over the bit patterns of every body's position and angle.
uint64_t PoseHash(const std::vector<Ragdoll>& ragdolls) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
  };
  for (const Ragdoll& r : ragdolls)
    for (Rigidbody2D* rb : r.bodies) {
      mix(rb->position().x);
      mix(rb->position().y);
      mix(rb->rotation());
    }
  return h;
}

// Two ragdolls pushed into each other at scripted steps.
uint64_t ScriptedBattle(float push) {
  World world;
  Physics2D::SetGravity({0, -9.81f});
  GameObject* floor = world.CreateGameObject("Floor");
  floor->transform()->SetPosition({0, -0.5f});
  floor->AddComponent<BoxCollider2D>()->SetSize({200, 1});
  std::vector<Ragdoll> ragdolls{BuildRagdoll(world, {-5, 0}), BuildRagdoll(world, {5, 0.5f})};
  for (int step = 0; step < 200; ++step) {
    if (step % 40 == 10) {
      ragdolls[0].bodies[4]->AddForceAtPosition({push, 0}, ragdolls[0].bodies[4]->position() + Vector2{0, 0.3f});
      ragdolls[1].bodies[2]->AddForce({-push, push / 4});
    }
    world.Frame(0.02f);
  }
  return PoseHash(ragdolls);
}

TEST(RagdollDeterminismTest, SameScriptGivesTheSamePoses) {
  ASSERT_EQ(Physics2D::LoadLayerSettings(RAGBRAWL_SOURCE_DIR "/assets/settings/layers.json"), "");
  const uint64_t first = ScriptedBattle(600);
  EXPECT_EQ(ScriptedBattle(600), first);
  EXPECT_NE(ScriptedBattle(601), first);
  Physics2D::ResetLayerSettings();
}

}  // namespace
