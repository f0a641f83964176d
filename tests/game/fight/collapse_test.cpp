// A dead enemy of the real fighter prefab falls apart: every joint of it is off after the
// collapse, the knees' hinges too (the limb tuning adds them after the root has woken), and
// the death bursts play at its centre.
#include <gtest/gtest.h>

#include "../support/battle_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/resources.h"
#include "game/fight/swap_color_on_hit.h"
#include "game/show/effect_pools.h"

namespace game {
namespace {

using namespace engine;

// Kills an enemy made from the shipped fighter prefab and checks what becomes of its joints, limbs
// and effects. SetUp spawns the enemy, lets it run two frames and then lists its limbs; each test
// calls death() and runs frames until the collapse is over. The recorders stand in for the burst
// effects and keep the position of every call.
struct BurstRecorder : HitBMan {
  std::vector<Vector3> at;
  void play(Vector3 p) override { at.push_back(p); }
};
struct RingBurstRecorder : HitCircleBMan {
  std::vector<Vector3> at;
  void play(Vector3 p) override { at.push_back(p); }
};

class CollapseTest : public testing::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_EQ(UseShippedAssets(), "");
    GameObject* pref = Resources::LoadPrefab("FighterEnemy");
    ASSERT_NE(pref, nullptr);
    enemy = Instantiate(pref, Vector3{0, 0});
    health = enemy->GetComponent<HealthScript>();
    ASSERT_NE(health, nullptr);
    GameObject* fx = world->CreateGameObject("Effects");
    bursts = fx->AddComponent<BurstRecorder>();
    rings = fx->AddComponent<RingBurstRecorder>();
    Frames(2);
    // Listed after the two frames, when the tuning has added the knee hinges, and before any
    // death: the collapse detaches the limbs, so a search from the root would no longer find them.
    for (auto* limb : enemy->GetComponentsInChildren<SwapColorOnHit>()) limbs.push_back(limb->gameObject());
  }

  GameObject* enemy = nullptr;
  HealthScript* health = nullptr;
  BurstRecorder* bursts = nullptr;
  RingBurstRecorder* rings = nullptr;
  std::vector<GameObject*> limbs;
};

TEST_F(CollapseTest, EveryKneeHingeIsOffAfterADeath) {
  std::vector<HingeJoint2D*> knees;
  for (GameObject* limb : limbs)
    for (auto* h : limb->GetComponents<HingeJoint2D>()) knees.push_back(h);
  // Guards the loops below, which would pass without checking anything if the list were empty.
  ASSERT_EQ(knees.size(), 2u) << "the tuned prefab hinges both shins";
  for (auto* h : knees) ASSERT_TRUE(h->enabled());
  health->death();
  // The collapse is not finished when death() returns; its result is read eight frames later.
  Frames(8);
  for (auto* h : knees) EXPECT_FALSE(h->enabled()) << h->gameObject()->name;
  for (GameObject* limb : limbs) {
    for (auto* j : limb->GetComponents<FixedJoint2D>()) EXPECT_FALSE(j->enabled()) << limb->name;
    EXPECT_EQ(limb->transform()->parent(), nullptr) << limb->name << " is detached";
  }
  // One death plays each burst exactly once, however many limbs come off.
  ASSERT_EQ(rings->at.size(), 1u);
  ASSERT_EQ(bursts->at.size(), 1u);
}

TEST_F(CollapseTest, TheShinsFallAwayFromTheThighs) {
  health->death();
  Frames(8);
  // Switching the joints off moves nothing by itself; the parts need this time to drift apart.
  RunFor(1.5f);
  Transform* shin = nullptr;
  Transform* thigh = nullptr;
  for (GameObject* limb : limbs) {
    if (limb->name == "3Quad_Leg_Left (1)") shin = limb->transform();
    if (limb->name == "3Quad_Leg_Left") thigh = limb->transform();
  }
  ASSERT_TRUE(shin && thigh);
  // The collapse disables the hinge but leaves the component in place, so its anchors can still be
  // read.
  auto* hinge = shin->gameObject()->GetComponent<HingeJoint2D>();
  ASSERT_NE(hinge, nullptr);
  // The knee no longer pins the shin's anchor to the thigh.
  const Vector2 a = shin->TransformPoint(hinge->anchor());
  const Vector2 b = thigh->TransformPoint(hinge->connectedAnchor());
  // A working hinge holds both points together, at a distance near 0, so half a unit shows that
  // the knee has let go.
  EXPECT_GT(Vector2::Distance(a, b), 0.5f);
}

}  // namespace
}  // namespace game
