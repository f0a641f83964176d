// The sandbox on the shipped prefabs: every tool drops what it names, the arena holds a capped
// number of things, REMOVE takes what is tapped, CLEAR takes everything, and a press on a limb
// drags it.
#include "game/flow/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/battle_fixture.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/target_joint2d.h"
#include "engine/time/time.h"

namespace game {
namespace {

using namespace engine;

class SandboxTest : public testing::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_EQ(UseShippedAssets(), "");
    // A floor to land on.
    GameObject* floor = world->CreateGameObject("floor");
    floor->transform()->SetPosition({0, -14});
    World::ConstructionScope scope(*world);
    floor->AddComponent<BoxCollider2D>()->SetSize({80, 2});
    sandbox = world->CreateGameObject("sandbox")->AddComponent<SandboxManager>();
    sandbox->dropMin = {-2, -6};
    sandbox->dropMax = {2, -6};
    sandbox->floorY = -13;
  }
  void TearDown() override {
    sandbox = nullptr;
    BattleTest::TearDown();
  }
  SandboxManager* sandbox = nullptr;
};

TEST_F(SandboxTest, EveryToolDropsItsPrefabUpToTheCapAndClearTakesThemAll) {
  const struct {
    const char* what;
    const char* prefab;
  } tools[] = {{"fighter", "FighterPlayer"},
               {"fighter", "FighterEnemy"},
               {"weapon", "Stick"},
               {"weapon", "Baton"},
               {"weapon", "Dagger"},
               {"weapon", "Sword"},
               {"weapon", "Axe"},
               {"weapon", "Saw"},
               {"weapon", "Nunchaku"},
               {"weapon", "Pistol"},
               {"weapon", "MAC10"},
               {"spikes", ""},
               {"saw", ""}};
  sandbox->maxThings = static_cast<int>(std::size(tools));
  std::vector<Handle<GameObject>> dropped;
  for (const auto& t : tools) {
    EXPECT_TRUE(sandbox->Drop(t.what, t.prefab)) << t.what << " " << t.prefab;
    dropped.emplace_back(world->RootObjects().back());
  }
  EXPECT_EQ(sandbox->things(), sandbox->maxThings);
  EXPECT_FALSE(sandbox->Drop("weapon", "Sword")) << "the arena is full";
  Frames(30);  // they fight and fall by the battles' rules meanwhile
  sandbox->clear();
  Frames(1);
  EXPECT_EQ(sandbox->things(), 0);
  for (const auto& d : dropped) EXPECT_FALSE(d) << "cleared";
  EXPECT_TRUE(sandbox->Drop("spikes", "")) << "room again";
}

TEST_F(SandboxTest, APressOnALimbDragsItAndRemoveTakesTheFighter) {
  ASSERT_TRUE(sandbox->Drop("fighter", "FighterEnemy"));
  Frames(20);
  GameObject* fighter = world->RootObjects().back();
  const Transform* head = fighter->transform()->Find("HeadPlayer");
  ASSERT_NE(head, nullptr);
  const Vector2 at{head->position().x, head->position().y};

  // Pressed and moved within one frame: the limb is still pulled by the point pressed.
  sandbox->PointerDown(at);
  ASSERT_TRUE(sandbox->dragging());
  EXPECT_NE(head->gameObject()->GetComponent<TargetJoint2D>(), nullptr);
  sandbox->PointerDrag({at.x + 6, at.y + 6});
  Frames(40);
  EXPECT_GT(head->position().y, at.y + 3) << "lifted by the head";
  sandbox->PointerUp();
  Frames(1);
  EXPECT_FALSE(sandbox->dragging());
  EXPECT_EQ(head->gameObject()->GetComponent<TargetJoint2D>(), nullptr);

  sandbox->toggleRemove();
  sandbox->PointerDown({-30, 30});  // nothing there
  EXPECT_EQ(sandbox->things(), 1);
  const Vector2 now{head->position().x, head->position().y};
  sandbox->PointerDown(now);
  EXPECT_EQ(sandbox->things(), 0);
  Frames(1);
  for (const GameObject* root : world->RootObjects()) EXPECT_NE(root, fighter);
}

TEST_F(SandboxTest, PauseHoldsTimeAtZeroAndSlowMotionResumesAfterIt) {
  sandbox->toggleSlow();
  EXPECT_FLOAT_EQ(Time::timeScale(), sandbox->slowScale);
  sandbox->togglePause();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  Time::SetTimeScale(1);  // a hit's slow motion ending
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the pause holds";
  sandbox->togglePause();
  EXPECT_FLOAT_EQ(Time::timeScale(), sandbox->slowScale);
  sandbox->toggleSlow();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace game
