// CameraScript: framing the player and the tracked enemies, gliding after a change and
// locking on, the flicker on each glide, the view kept to the arena's height, the view window verdict, replaced
// tracking lists; OldTVScript's replay; EffectFadeCamera's slide.
#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "engine/physics/box_collider2d.h"
#include "engine/ui/image.h"
#include "engine/ui/tween_alpha.h"
#include "game/show/effect_fade_camera.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

class CameraScriptTest : public testing::CameraRigTest {
 protected:
  // The player at playerAt, one enemy per entry of enemyAt, the roster, the camera rig.
  void Build(Vector2 playerAt, const std::vector<Vector2>& enemyAt) {
    GameObject* player = world->CreateGameObject("Player");
    player->tag = "Player";
    follow = world->CreateGameObject("FollowPoint", player->transform())->transform();
    follow->SetPosition(playerAt);
    for (size_t i = 0; i < enemyAt.size(); ++i) {
      GameObject* e = world->CreateGameObject("Enemy" + std::to_string(i));
      e->tag = "Enemy";
      Transform* centre = world->CreateGameObject("CenterPoint", e->transform())->transform();
      centre->SetPosition(enemyAt[i]);
      centres.push_back(centre);
    }
    world->CreateGameObject("EnemiesManager")->AddComponent<EnemiesManager>();
    MakeSlowMotion();  // stays idle: it only receives the verdict here
    tv = world->CreateGameObject("OldTV")->AddComponent<OldTVScript>();
    cam = camObject->AddComponent<CameraScript>();
    cam->OldTV = tv;
    Frames(1);
    camera->orthographicSize = 14;
  }
  Vector3 CamPos() const { return camObject->transform()->position(); }
  // Runs until the camera locks on (or the limit).
  void UntilLocked(float limit = 10) {
    const float from = Time::realtimeSinceStartup();
    while (cam->styleA && Time::realtimeSinceStartup() - from < limit) Frames(1);
  }

  Transform* follow = nullptr;
  std::vector<Transform*> centres;
  OldTVScript* tv = nullptr;
  CameraScript* cam = nullptr;
};

TEST_F(CameraScriptTest, WithNoEnemyLeftItCentresOnThePlayerAlone) {
  Build({-8, 3}, {});
  EXPECT_EQ(CameraScript::Instance.get(), cam);
  EXPECT_EQ(cam->player.get(), follow);
  EXPECT_TRUE(cam->styleA);
  UntilLocked();
  EXPECT_FALSE(cam->styleA);
  EXPECT_NEAR(CamPos().x, -8, 0.05f);
  EXPECT_NEAR(CamPos().y, 3, 0.05f);
  EXPECT_FLOAT_EQ(CamPos().z, -10);
}

TEST_F(CameraScriptTest, TheViewStaysOnTheArenaAndNotOnTheEmptySpacePastItsFloor) {
  // Slabs 2 thick: the floor's top at -13, the ceiling's bottom at 13.
  for (auto [name, y] : {std::pair{"Floor", -14.f}, std::pair{"Ceiling", 14.f}}) {
    GameObject* slab = world->CreateGameObject(name);
    slab->transform()->SetPosition(Vector2{0, y});
    slab->AddComponent<BoxCollider2D>()->SetSize({62, 2});
  }
  Build({-8, -10}, {{8, -10}});  // both down by the floor
  ASSERT_TRUE(cam->hasBounds);
  const struct {
    float size;
    float fightersAt;
  } cases[] = {{14, -10}, {10, -10}, {8, -11}, {10, 12}, {10, 0}, {20, -10}, {24, 12}};
  for (const auto& c : cases) {
    camera->orthographicSize = c.size;
    follow->SetPosition(Vector2{-8, c.fightersAt});
    centres[0]->SetPosition(Vector2{8, c.fightersAt});
    cam->slowCam();
    UntilLocked();
    const float y = CamPos().y, bottom = y - c.size, top = y + c.size;
    const std::string what = "size " + std::to_string(c.size) + " at " + std::to_string(c.fightersAt);
    if (c.size <= 20) {  // smaller than the arena with its two bands
      EXPECT_LE(-13 - bottom, 2 * c.size * CameraScript::kGroundShare + 1e-3f) << what << ": too much below the floor";
      EXPECT_LE(top - 13, 2 * c.size * CameraScript::kHudShare + 1e-3f) << what << ": too much above the ceiling";
      // Down by the floor it looks as low as it may, as close to the fighters as it can.
      if (c.fightersAt < 0) {
        EXPECT_NEAR(-13 - bottom, 2 * c.size * CameraScript::kGroundShare, 0.05f) << what;
      }
    } else {
      EXPECT_LE(bottom, -13) << what << ": the whole arena in view";
      EXPECT_GE(top, 13) << what << ": the whole arena in view";
    }
    if (c.fightersAt == 0) {
      EXPECT_NEAR(y, 0, 0.05f) << what << ": well inside, on the fighters";
    }
  }
}

TEST_F(CameraScriptTest, GlidesFivePercentAFrameToTheAverageAndLocksOn) {
  Build({0, 0}, {{6, 0}, {12, 3}});
  EXPECT_EQ(cam->enemiesTrans.size(), 2u);
  EXPECT_EQ(tv->plays, 1) << "the opening glide flickers";
  // One frame covered 5 % of the way from the origin to (6, 1).
  EXPECT_NEAR(CamPos().x, 0.3f, 1e-4f);
  EXPECT_NEAR(CamPos().y, 0.05f, 1e-4f);
  UntilLocked();
  EXPECT_FALSE(cam->styleA);
  EXPECT_NEAR(CamPos().x, 6, 0.05f);
  EXPECT_NEAR(CamPos().y, 1, 0.05f);
  // Locked: it follows the fighters exactly.
  centres[0]->SetPosition({9, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(CamPos().x, 7);
}

TEST_F(CameraScriptTest, AnEnemyDeathWhileLockedGlidesAndFlickersAgainEveryTimeItLocks) {
  Build({0, 0}, {{6, 0}, {12, 3}});
  UntilLocked();
  const int plays = tv->plays;
  cam->_RemoveTarger(centres[1]->GetInstanceID());
  EXPECT_FALSE(cam->enemiesTrans[1]);
  Frames(1);
  EXPECT_TRUE(cam->styleA);
  EXPECT_TRUE(cam->blockStyleA) << "a catch-up check runs";
  EXPECT_EQ(tv->plays, plays + 1);
  // From now on every lock is undone in the same frame by the empty entry: a new glide and
  // catch-up check each half second, on target, so they neither move it nor flicker.
  for (int frame = 0; frame < 5 * 60; ++frame) {
    Frames(1);
    ASSERT_TRUE(cam->styleA) << "frame " << frame;
    ASSERT_TRUE(cam->blockStyleA) << "frame " << frame;
  }
  EXPECT_NEAR(CamPos().x, 3, 0.05f);
  EXPECT_EQ(tv->plays, plays + 1) << "one flicker for the death, none for the re-glides";
}

TEST_F(CameraScriptTest, ADestroyedEnemyCountsAsGone) {
  Build({0, 0}, {{6, 0}});
  UntilLocked();
  Destroy(centres[0]->transform()->root()->gameObject());
  Frames(2);  // destroyed at the end of the first
  EXPECT_TRUE(cam->styleA);
  RunFor(3);
  EXPECT_NEAR(CamPos().x, 0, 0.05f);
}

TEST_F(CameraScriptTest, TheViewBandIsTheSameOnEverySide) {
  Build({0, 0}, {});
  UntilLocked();
  // Offsets from the middle of the view, each tried right, left, up and down: a fighter at 0.75
  // or 0.25 of the view is in on every side, one within 0.15 of any edge is out.
  const struct {
    float offset;
    bool inside;
  } cases[] = {{0, true}, {0.25f, true}, {0.34f, true}, {0.36f, false}, {0.6f, false}};
  for (const auto& c : cases)
    for (const Vector2 dir : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
      const Vector2 v{0.5f + dir.x * c.offset, 0.5f + dir.y * c.offset};
      const Vector3 world = camera->ViewportToWorldPoint({v.x, v.y, 10});
      EXPECT_EQ(cam->check(world), c.inside) << v.x << ", " << v.y;
      EXPECT_NEAR(cam->pos.x, v.x, 1e-4f);
    }
}

TEST_F(CameraScriptTest, TheFarthestFighterDecidesLookedPlayer) {
  Build({0, 0}, {{2, 0}});
  UntilLocked();  // at (1, 0)
  Frames(1);
  EXPECT_TRUE(slow->lookedPlayer);
  // Height 28, width 49.8 at 16:9: viewport 0.85 is 17.43 right of the middle. The enemy walks
  // right; the camera follows half as fast.
  centres[0]->SetPosition({34, 0});  // middle 17: the enemy sits 17 right, viewport 0.84
  Frames(1);
  EXPECT_TRUE(slow->lookedPlayer);
  centres[0]->SetPosition({36, 0});  // middle 18, enemy 18 right: viewport 0.86
  Frames(1);
  EXPECT_FALSE(slow->lookedPlayer) << "by the right edge though still in view";
  EXPECT_EQ(cam->point_Cam_check, Vector3(36, 0, 0));
}

TEST_F(CameraScriptTest, AddNewEnemiesWithNoneLeavesOnlyThePlayerTracked) {
  Build({0, 0}, {{6, 0}, {12, 0}});
  UntilLocked();
  std::vector<Handle<Transform>> wave{centres[0], centres[1]};
  cam->addNewEnemies(0, wave);
  EXPECT_TRUE(cam->styleA) << "it glides at once";
  EXPECT_EQ(cam->enemiesTrans.size(), 2u) << "the list changes at the end of the frame";
  Frames(1);
  EXPECT_TRUE(cam->enemiesTrans.empty());
  UntilLocked();
  EXPECT_NEAR(CamPos().x, 0, 0.05f);
}

TEST_F(CameraScriptTest, AddNewEnemiesTakesTheFirstEntriesAndRefusesMoreThanGiven) {
  Build({0, 0}, {{6, 0}, {12, 0}});
  std::vector<Handle<Transform>> wave{centres[1], centres[0]};
  cam->addNewEnemies(1, wave);
  Frames(1);
  ASSERT_EQ(cam->enemiesTrans.size(), 1u);
  EXPECT_EQ(cam->enemiesTrans[0].get(), centres[1]);
  cam->addNewEnemies(5, wave);
  Frames(1);
  EXPECT_EQ(cam->enemiesTrans.size(), 2u);
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"addNewEnemies", "5 of 2"}));
}

TEST_F(CameraScriptTest, SlowCamGlidesOnlyFromLockedMode) {
  Build({0, 0}, {});
  const int plays = tv->plays;
  cam->slowCam();
  Frames(1);
  EXPECT_EQ(tv->plays, plays) << "already gliding";
  UntilLocked();
  follow->SetPosition({0, -6});  // the revive moves the fighter, then asks for the glide
  cam->slowCam();
  EXPECT_TRUE(cam->styleA);
  Frames(1);
  EXPECT_EQ(tv->plays, plays + 1);
  EXPECT_GT(CamPos().y, -1) << "it glides, not jumps";
}

TEST_F(CameraScriptTest, ThePauseFlagHoldsTheCamera) {
  Build({0, 0}, {{10, 0}});
  session().battle.pause = true;
  const Vector3 at = CamPos();
  Frames(30);
  EXPECT_EQ(CamPos(), at);
}

TEST_F(CameraScriptTest, AMissingPlayerIsNamed) {
  MakeSlowMotion();
  camObject->AddComponent<CameraScript>();
  Frames(2);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"CameraScript", "no object tagged \"Player\""}));
}

TEST(OldTVScriptTest, ReplaysTheFadeFromItsBeginning) {
  World world;
  GameObject* overlay = world.CreateGameObject("OldTV");
  auto* image = overlay->AddComponent<Image>();
  auto* tween = overlay->AddComponent<TweenAlpha>();
  tween->from = 0.6f;
  tween->to = 0;
  tween->duration = 0.3f;
  tween->ignoreTimeScale = true;
  tween->SetEnabled(false);
  auto* tv = overlay->AddComponent<OldTVScript>();
  tv->twAl = tween;
  tv->PlayOldTV();
  EXPECT_TRUE(tween->enabled());
  EXPECT_FLOAT_EQ(image->color.a, 0.6f);
  Time::SetTimeScale(0);  // the flicker runs in real time
  world.RunFor(0.4f);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  tv->PlayOldTV();
  EXPECT_FLOAT_EQ(image->color.a, 0.6f);
  tv->OffOldTV();
  EXPECT_FALSE(overlay->activeSelf());
}

class EffectFadeCameraTest : public testing::CameraRigTest {
 protected:
  void SetUp() override {
    CameraRigTest::SetUp();
    GameObject* cam = world->CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    camT = cam->transform();
    camT->SetPosition({0, 0, -10});
    fade = world->CreateGameObject("Fade")->AddComponent<EffectFadeCamera>();
    fade->From = {0, 0, -10};
    fade->To = {{10, 0, -10}, {0, -10, -10}};
    fade->duration = 0.5f;
    Frames(1);
  }
  engine::Transform* camT = nullptr;
  EffectFadeCamera* fade = nullptr;
};

TEST_F(EffectFadeCameraTest, SlidesByDurationPerFrameAndSnapsBackOnArrival) {
  EXPECT_EQ(EffectFadeCamera::Instance.get(), fade);
  fade->PlayEffect(0);
  Frames(4);
  EXPECT_NEAR(camT->position().x, 2, 1e-4f);
  Frames(15);  // 0.5 short of the end: not yet within 0.1
  EXPECT_TRUE(fade->playEffect);
  Frames(1);
  EXPECT_FALSE(fade->playEffect);
  EXPECT_EQ(camT->position(), Vector3(0, 0, -10));
}

TEST_F(EffectFadeCameraTest, PlayingAgainDuringASlideRetargetsIt) {
  fade->PlayEffect(0);
  Frames(4);  // at (2, 0)
  fade->PlayEffect(1);
  Frames(1);
  EXPECT_LT(camT->position().x, 2);
  EXPECT_LT(camT->position().y, 0);
  for (int i = 0; i < 60 && fade->playEffect; ++i) Frames(1);
  EXPECT_FALSE(fade->playEffect);
  EXPECT_EQ(camT->position(), Vector3(0, 0, -10));
  EXPECT_EQ(fade->target, Vector3(0, -10, -10));
}

TEST_F(EffectFadeCameraTest, AnUnknownDestinationIsIgnoredWithAWarning) {
  fade->PlayEffect(2);
  EXPECT_FALSE(fade->playEffect);
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"EffectFadeCamera", "no destination 2"}));
}

}  // namespace
}  // namespace game
