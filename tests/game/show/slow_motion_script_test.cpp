// SlowMotionScript: hit and death slow motion on real-time quiet steps, the debounced zoom,
// the start zoom while the battle is frozen, and the fixed step that follows the time scale.
#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "engine/render/screen.h"
#include "game/flow/gui_screen_space.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

// The tests allow for one or two of these frames, since slow motion can only begin or end on a
// frame.
constexpr float kFrame = 1.f / 60.f;

// Fixture with the battle already begun. lookedPlayer is set so that the camera has no reason to
// zoom out until a test clears it.
class SlowMotionTest : public testing::CameraRigTest {
 protected:
  void SetUp() override {
    CameraRigTest::SetUp();
    MakeSlowMotion();
    Begin();
    slow->lookedPlayer = true;
    Frames(2);
  }
  // Runs frames until the slow motion ends (or the limit); the real time it lasted.
  float SlowFor(float limit = 5) {
    // Measured in real time, because game time barely moves while slowed. The limit ends the loop
    // if slow motion never stops, and the result is 0 when none is running.
    const float from = Time::realtimeSinceStartup();
    while (slow->slowOnHit && Time::realtimeSinceStartup() - from < limit) Frames(1);
    return Time::realtimeSinceStartup() - from;
  }
};

TEST_F(SlowMotionTest, OneHitSlowsToFivePercentForTwoTenthsOfASecondOfRealTime) {
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  slow->_SlowOnHit();
  const double gameFrom = Time::timeAsDouble();
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  // The fixed step shrinks with the time scale, 0.05 * 0.02 = 0.001, so physics keeps its number
  // of steps per game second.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f * 0.02f);
  // One slowed frame has already run before the measuring starts, hence the added kFrame.
  const float lasted = SlowFor() + kFrame;
  EXPECT_NEAR(lasted, 0.2f, kFrame + 1e-4f);
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  // About 0.2 s of real time went by at a twentieth of the pace.
  EXPECT_NEAR(Time::timeAsDouble() - gameFrom, 0.2 * 0.05 + 2 * kFrame, 2 * kFrame);
  EXPECT_EQ(slow->countSlowOnHit, 0);
}

TEST_F(SlowMotionTest, AStreamOfHitsKeepsItUntilTwoTenthsAfterTheLastOne) {
  slow->_SlowOnHit();
  // Eight hits 0.15 s apart, each inside the 0.2 s wait of the one before, hold the slow motion
  // for 1.2 s without a gap.
  for (int i = 0; i < 8; ++i) {
    RunFor(0.15f);
    EXPECT_TRUE(slow->slowOnHit) << "hit " << i;
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f) << "hit " << i;
    slow->_SlowOnHit();
  }
  // The last hit lands inside a quiet step: that one sees it and waits another 0.2 s.
  const float lasted = SlowFor();
  EXPECT_GE(lasted, 0.2f - kFrame);
  EXPECT_LE(lasted, 0.4f + kFrame);
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(SlowMotionTest, ADeathHoldsAtLeastEightTenthsWithAFirstFrameAtOneHundredth) {
  slow->_SlowOnHit();
  slow->_slowOnDeath();
  // Set by the call itself, before a frame runs. The next frame passes at 0.01 and the one after
  // at the usual 0.05.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
  const double before = Time::timeAsDouble();
  Frames(1);
  EXPECT_NEAR(Time::timeAsDouble() - before, 0.01 * kFrame, 1e-6);
  const double second = Time::timeAsDouble();
  Frames(1);
  EXPECT_NEAR(Time::timeAsDouble() - second, 0.05 * kFrame, 1e-6);
  const float lasted = SlowFor() + 2 * kFrame;
  EXPECT_GE(lasted, 0.8f);
  EXPECT_LE(lasted, 0.8f + 2 * kFrame);
  EXPECT_FALSE(slow->slowDeath);
}

TEST_F(SlowMotionTest, HitsAfterADeathStretchItBeyondTheHold) {
  slow->_SlowOnHit();
  slow->_slowOnDeath();
  // 7 * 0.15 = 1.05 s, beyond the 0.8 s hold, so only the hits can still be keeping it slow.
  for (int i = 0; i < 7; ++i) {
    RunFor(0.15f);
    slow->_SlowOnHit();
  }
  EXPECT_TRUE(slow->slowOnHit) << "1.05 s after the death, hits still coming";
  const float lasted = SlowFor();
  EXPECT_LE(lasted, 0.4f + kFrame);
}

TEST_F(SlowMotionTest, ADeathDuringSlowMotionStillHoldsEightTenths) {
  slow->_SlowOnHit();
  // The death comes 0.1 s into a running slow motion; its 0.8 s must count from the death and not
  // from the first hit.
  RunFor(0.1f);
  slow->_SlowOnHit();
  slow->_slowOnDeath();
  EXPECT_GE(SlowFor() + 2 * kFrame, 0.8f);
}

TEST_F(SlowMotionTest, ThePauseFlagLeavesTheFlowsTimeScaleAndTheZoomAlone) {
  // While paused the time scale belongs to the flow that paused. The hit still runs out in real
  // time, but must not write 0.05 or 1 over the 0.
  session().battle.pause = true;
  Time::SetTimeScale(0);
  const float size = Size();
  slow->lookedPlayer = false;
  slow->_SlowOnHit();
  RunFor(1);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Size(), size);
  session().battle.pause = false;
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the hit's slow motion ended while paused";
}

TEST_F(SlowMotionTest, ZoomingStaysWithinTheNormalSizeAndTheRaisedMaximum) {
  EXPECT_FLOAT_EQ(slow->ortgSizeMax, 20) << "the scene's 18, raised by 2";
  slow->lookedPlayer = false;
  float widest = 0;
  // 600 frames are 10 s; zooming out from 14 to 20 at 6 per second takes about 1 s, so the limit
  // is reached and then held.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    widest = std::max(widest, Size());
  }
  EXPECT_FLOAT_EQ(widest, 20);
  slow->lookedPlayer = true;
  float closest = 100;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    closest = std::min(closest, Size());
  }
  EXPECT_FLOAT_EQ(closest, 14);
  EXPECT_FLOAT_EQ(Size(), 14);
}

TEST_F(SlowMotionTest, OnATallScreenTheWidestZoomReachesAsFarSidewaysAsOnAWideOne) {
  const struct { int w, h; } screens[] = {{1280, 720}, {2560, 1080}, {800, 1000}, {720, 1280}};
  // At 720x1280 the aspect is 0.5625, so the size must grow to 20 * 1.778 / 0.5625 = 63.2 to reach
  // as far sideways; at 2560x1080 it stays 20. The longer way is why these loops run 1200 frames.
  for (const auto& s : screens) {
    Screen::SetSize(s.w, s.h);
    slow->lookedPlayer = false;
    float widest = 0;
    for (int i = 0; i < 1200; ++i) {
      Frames(1);
      widest = std::max(widest, Size());
    }
    const float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
    // Half the view's width at the widest zoom: 20 x 16/9 on any screen up to 16:9, wider beyond.
    EXPECT_NEAR(widest * aspect, 20 * std::max(aspect, 16.f / 9.f), 1e-2f) << s.w << "x" << s.h;
    slow->lookedPlayer = true;
    for (int i = 0; i < 1200; ++i) Frames(1);
    EXPECT_FLOAT_EQ(Size(), 14) << s.w << "x" << s.h << ": back to the normal size";
  }
}

TEST_F(SlowMotionTest, ZoomingOutFollowsGameTimeAndWaitsForTheSwitch) {
  const float start = Size();
  slow->lookedPlayer = false;
  // 0.2 s is still inside the 0.25 s wait; the next 0.1 s goes past it.
  RunFor(0.2f);
  EXPECT_FLOAT_EQ(Size(), start) << "the switch holds still for 0.25 s";
  RunFor(0.1f);
  EXPECT_TRUE(slow->zoomOUT);
  const float at = Size();
  RunFor(0.5f);
  // 6 per second over half a second is 3, give or take the step of one frame.
  EXPECT_NEAR(Size() - at, 6 * 0.5f, 6 * kFrame + 1e-3f);
}

TEST_F(SlowMotionTest, SlowMotionLeansInToTheSmallestSizeAndNoFurther) {
  float closest = 100;
  // A hit on each frame keeps slow motion going for 2 s, long enough to lean in past the normal 14
  // and stop at 12.
  for (int i = 0; i < 120; ++i) {
    slow->_SlowOnHit();
    Frames(1);
    closest = std::min(closest, Size());
  }
  EXPECT_FLOAT_EQ(closest, 12);
  // Ordinary zooming in does not undo it: it only walks down to the normal size.
  SlowFor();
  RunFor(1);
  EXPECT_FLOAT_EQ(Size(), 12);
}

TEST_F(SlowMotionTest, SetCamNormalPutsTheViewAtFourteen) {
  camera->orthographicSize = 19;
  // Takes effect in the call, with no frame and no gradual zoom.
  slow->SetCamNormal();
  EXPECT_FLOAT_EQ(Size(), 14);
}

TEST_F(SlowMotionTest, StopcamFreezesTheStep) {
  slow->stopcam = true;
  slow->_SlowOnHit();
  Frames(5);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// A HUD that only counts how often the countdown is started; the controller reaches it through
// GUIScreenSpace::Instance.
struct CountdownRecorder : GUIScreenSpace {
  int starts = 0;
  void startCountReady() override { ++starts; }
};

using StartZoomTest = testing::CameraRigTest;

TEST_F(StartZoomTest, GameTimeStaysFrozenWhileTheStartZoomWalksDownToNormal) {
  auto* hud = world->CreateGameObject("HUD")->AddComponent<CountdownRecorder>();
  GUIScreenSpace::Instance = hud;
  MakeSlowMotion();
  EXPECT_FLOAT_EQ(Size(), 16);
  Frames(1);
  // The controller idles in this state, with time frozen, until startCamZoom is called.
  EXPECT_TRUE(slow->camstart);
  slow->_SlowOnHit();  // a stray hit while idle changes nothing
  slow->startCamZoom();
  EXPECT_EQ(hud->starts, 1);
  RunFor(1);
  EXPECT_LT(Size(), 16);
  EXPECT_GT(Size(), 14);
  RunFor(3);
  EXPECT_FLOAT_EQ(Size(), 14);
  EXPECT_EQ(Time::time(), 0);
  EXPECT_EQ(Time::timeScale(), 0);
  RunFor(1);
  EXPECT_FLOAT_EQ(Size(), 14) << "it stops at the normal size";
}

TEST_F(StartZoomTest, EachStepIsTwoHundredthsPerWaitWhateverTheFrameLength) {
  MakeSlowMotion();
  Frames(1);
  // Just under the 0.1 s frame used below, so each frame completes one wait and takes one step:
  // ten steps of 0.02 lead from 16 to 15.8.
  slow->smooth = 0.09f;
  slow->startCamZoom();
  world->Frames(10, 0.1f);  // one step per frame of 0.1 s
  EXPECT_NEAR(Size(), 16 - 10 * 0.02f, 1e-4f);
}

TEST_F(StartZoomTest, TheControllerBecomesTheInstanceWhenTheSceneStarts) {
  // Emptied first, so that an Instance set earlier can't make the test pass.
  SlowMotionScript::Instance = nullptr;
  MakeSlowMotion();
  EXPECT_FALSE(SlowMotionScript::Instance);
  Frames(1);
  EXPECT_EQ(SlowMotionScript::Instance.get(), slow);
}

TEST_F(StartZoomTest, AMissingMainCameraIsNamed) {
  GameObject* go = world->CreateGameObject("Controllers");
  go->AddComponent<SlowMotionScript>();
  // Logged when the component is added, before a frame has run.
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"SlowMotionScript", "Controllers", "no main camera"}));
  Frames(3);  // and nothing breaks
}

}  // namespace
}  // namespace game
