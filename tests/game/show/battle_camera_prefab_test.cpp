// The battle camera prefab every battle scene instances: the controllers find each other,
// the fronts reach full pools, and the camera's flicker reaches the scan lines.
#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/tween_alpha.h"
#include "game/show/create_object_pooling.h"
#include "game/show/effect_pools.h"
#include "game/show/hit_effects.h"
#include "game/show/skill_text_manager.h"
#include "game/show/text_coin_manager.h"

namespace game {
namespace {

using namespace engine;

// Loads the real prefab asset, so these tests catch wiring that a rig built in code, such as
// MakeSlowMotion, would not show.
class BattleCameraPrefabTest : public testing::CameraRigTest {
 protected:
  void SetUp() override {
    CameraRigTest::SetUp();
    Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
    // The player must exist before the prefab does. CameraScript looks for the "Player" tag and
    // logs an error when nothing carries it, which would break the no-errors check below. The
    // point it then tracks is the FollowPoint child, not the player object.
    GameObject* player = world->CreateGameObject("Player");
    player->tag = "Player";
    world->CreateGameObject("FollowPoint", player->transform())->transform()->SetPosition({5, 0});
    GameObject* pref = Resources::LoadPrefab("BattleCamera");
    // A fatal failure in SetUp makes gtest skip the test body, so a prefab that does not load
    // fails here and not on a null Instance later.
    ASSERT_NE(pref, nullptr);
    Instantiate(pref);
    // One frame lets the controllers start: ortgSizeMax gets its +2 and the opening glide triggers
    // its flicker, both of which the tests read.
    Frames(1);
  }
};

TEST_F(BattleCameraPrefabTest, EveryControllerIsLiveWithItsPool) {
  ASSERT_TRUE(SlowMotionScript::Instance);
  ASSERT_TRUE(CameraScript::Instance);
  EXPECT_EQ(SlowMotionScript::Instance->gameObject(), CameraScript::Instance->gameObject())
      << "both on the main camera";
  EXPECT_EQ(Camera::main(), SlowMotionScript::Instance->cam.get());
  EXPECT_FLOAT_EQ(SlowMotionScript::Instance->ortgSizeMax, 18) << "16 in the prefab, +2 at start";
  struct Pool {
    const char* name;
    CreateObjectPooling* pool;
  };
  // The null guards turn a missing front into a null pool, so the loop fails with that pool's name
  // instead of crashing while the table is built.
  const Pool pools[] = {{"sparks", HiAManScript::Instance ? HiAManScript::Instance->ob.get() : nullptr},
                        {"rings", HitCircleManager::Instance ? HitCircleManager::Instance->ob.get() : nullptr},
                        {"smoke", HitSmokeManager::Instance ? HitSmokeManager::Instance->ob.get() : nullptr},
                        {"death bursts", HitBMan::Instance ? HitBMan::Instance->ob.get() : nullptr},
                        {"death rings", HitCircleBMan::Instance ? HitCircleBMan::Instance->ob.get() : nullptr}};
  for (const Pool& p : pools) {
    ASSERT_NE(p.pool, nullptr) << p.name;
    EXPECT_GE(p.pool->objectsPool.size(), 6u) << p.name;
    EXPECT_EQ(p.pool->busyCount(), 0) << p.name;
  }
  ASSERT_TRUE(SkillTextManager::Instance && TextCoinManager::Instance);
  EXPECT_EQ(SkillTextManager::Instance->Gos.size(), 4u);
  EXPECT_EQ(TextCoinManager::Instance->Gos.size(), 8u);
  EXPECT_FALSE(log.HasLine(LogLevel::Error, {}));
}

TEST_F(BattleCameraPrefabTest, TheOpeningGlideFlickersTheScanLinesInRealTime) {
  CameraScript* cam = CameraScript::Instance;
  ASSERT_TRUE(cam->OldTV);
  ASSERT_TRUE(cam->OldTV->twAl);
  auto* lines = cam->OldTV->twAl->GetComponent<Image>();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(cam->OldTV->plays, 1);
  EXPECT_GT(lines->color.a, 0.4f) << "the flicker is showing";
  EXPECT_FALSE(lines->raycastTarget) << "it must not eat the joystick's touches";
  // Half a second of real time. A tween running on game time would stand still here and leave the
  // lines visible.
  RunFor(0.5f);  // time is frozen: the battle has not begun
  EXPECT_FLOAT_EQ(lines->color.a, 0);
}

}  // namespace
}  // namespace game
