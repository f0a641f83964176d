// The revive: pinned at the origin with the head on the root, own limbs not colliding, then
// whole and alive again after 6.75 s of real time.
#include <gtest/gtest.h>

#include "../support/battle_fixture.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/fight/swap_color_on_hit.h"

namespace game {
namespace {

using namespace engine;

class ReviveTest : public testing::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_EQ(Physics2D::LoadLayerSettings(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/settings/layers.json"), "");
    playerLayer = LayerMask::NameToLayer("Player1");
    ASSERT_GE(playerLayer, 0);
  }

  // A player fighter whose head and torso are welded limbs on the layer "Player1".
  HealthScript* MakeLimbedPlayer() {
    HealthScript* hs = MakeFighter("player", "Player", 3, false, [this](GameObject* root) {
      root->GetComponent<SetupScript>()->fix_nameOfLayer = "Player1";
      root->transform()->SetPosition({5, 3});
      GameObject* torso = world->CreateGameObject("2Quad_NECT (2)_1_top", root->transform());
      torso->transform()->SetLocalPosition({0, -1});
      GameObject* head = root->transform()->Find("HeadPlayer")->gameObject();
      for (GameObject* limb : {head, torso}) {
        limb->AddComponent<Rigidbody2D>();
        limb->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
        limb->AddComponent<SwapColorOnHit>()->nameTag = limb == head ? "HEAD" : "BODY";
      }
      torso->AddComponent<FixedJoint2D>()->SetConnectedBody(head->GetComponent<Rigidbody2D>());
    });
    return hs;
  }

  int playerLayer = -1;
};

TEST_F(ReviveTest, PinsAtTheOriginWithoutSelfCollisionThenComesBackWhole) {
  HealthScript* hs = MakeLimbedPlayer();
  Frames(2);
  ASSERT_EQ(hs->swapColorOnHits.size(), 2u);
  hs->changeHealth(3);
  ASSERT_TRUE(hs->deathed);
  for (auto& j : hs->fixedJoint2D) j->SetEnabled(false);  // as a collapse would leave them
  const float start = Time::realtimeSinceStartup();
  hs->RevivePlayer();

  RunFor(0.4f);
  EXPECT_FALSE(hs->inRevive) << "the pin starts 0.5 s after the call";
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(playerLayer, playerLayer));
  RunFor(0.2f);
  ASSERT_TRUE(hs->inRevive);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(playerLayer, playerLayer));
  EXPECT_EQ(hs->dame, 0) << "healed at the start of the pin";
  for (auto& j : hs->fixedJoint2D) EXPECT_TRUE(j->enabled());
  for (auto& limb : hs->swapColorOnHits) EXPECT_FLOAT_EQ(limb->rg2d->inertia(), 1.f);

  RunFor(6.0f);
  EXPECT_TRUE(hs->inRevive);
  EXPECT_NEAR(hs->transform()->position().x, 0, 1e-4) << "held at the origin";
  EXPECT_NEAR(hs->transform()->position().y, 0, 1e-4);
  EXPECT_TRUE(hs->deathed);

  while (hs->inRevive && Time::realtimeSinceStartup() - start < 8) Frames(1);
  EXPECT_NEAR(Time::realtimeSinceStartup() - start, 6.75f, 2 / 60.f);
  EXPECT_FALSE(hs->deathed);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(playerLayer, playerLayer));
  for (auto& limb : hs->swapColorOnHits) {
    EXPECT_TRUE(limb->enabled());
    EXPECT_FALSE(limb->blockdame);
    EXPECT_NE(limb->rg2d->inertia(), 1.f) << "the saved inertia is restored";
  }
}

// The scene replaced while the fighter is pinned: the self-collision switch, which outlives
// the scene, is turned back on with the fighter.
TEST_F(ReviveTest, AReviveCutShortByTheFightersEndLeavesSelfCollisionOn) {
  HealthScript* hs = MakeLimbedPlayer();
  Frames(2);
  hs->changeHealth(3);
  hs->RevivePlayer();
  RunFor(0.6f);
  ASSERT_TRUE(hs->inRevive);
  ASSERT_TRUE(Physics2D::GetIgnoreLayerCollision(playerLayer, playerLayer));
  Destroy(hs->gameObject());
  Frames(1);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(playerLayer, playerLayer));
}

}  // namespace
}  // namespace game
