// TweenAlpha: the overlay flicker's fade (enable, reset to the beginning, play forwards),
// the end of a run, real time at time scale 0, delays, loops and ping-pong.
#include "engine/ui/tween_alpha.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// An overlay image with a text child and a half-second fade from opaque to clear. The counter
// records each finished run, so a test can tell a fade that ended from one that only reached its
// last value.
class Tween : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::SetTimeScale(1);
    overlay = world.CreateGameObject("OldTV");
    image = overlay->AddComponent<Image>();
    GameObject* child = world.CreateGameObject("scanlines", overlay->transform());
    childText = child->AddComponent<Text>();
    tween = overlay->AddComponent<TweenAlpha>();
    tween->from = 1;
    tween->to = 0;
    tween->duration = 0.5f;
    // Off from the start, so the fade runs only once a test plays it.
    tween->SetEnabled(false);
    tween->onFinished.AddListener([this] { ++finished; });
  }
  // The flicker as the battle camera asks for it.
  void PlayOldTV() {
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  World world;
  GameObject* overlay = nullptr;
  Image* image = nullptr;
  Text* childText = nullptr;
  TweenAlpha* tween = nullptr;
  int finished = 0;
};

TEST_F(Tween, FadesFromTheBeginningOverItsDurationThenStopsAndReports) {
  // A value other than the start alpha, so the 1 below shows that the reset writes it at once,
  // before a frame runs.
  image->color.a = 0.2f;
  PlayOldTV();
  EXPECT_FLOAT_EQ(image->color.a, 1);
  world.RunFor(0.25f);
  EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
  EXPECT_TRUE(tween->enabled());
  world.RunFor(0.3f);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FALSE(tween->enabled());
  EXPECT_EQ(finished, 1);
  // More time after the end must not report the finish again.
  world.RunFor(0.5f);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(childText->color.a, 1);  // children untouched by default
}

// At 0.4 s the alpha is near 0.2. Starting over gives 1 - 0.1 / 0.5 = 0.8 after another 0.1 s,
// where carrying on would have reached 0.
TEST_F(Tween, ReplayingMidFadeStartsOverFromTheBeginning) {
  PlayOldTV();
  world.RunFor(0.4f);
  PlayOldTV();
  EXPECT_FLOAT_EQ(image->color.a, 1);
  world.RunFor(0.1f);
  EXPECT_NEAR(image->color.a, 0.8f, 0.04f);
}

TEST_F(Tween, GameTimeStopsAtTimeScaleZeroUnlessItIgnoresTheTimeScale) {
  Time::SetTimeScale(0);
  PlayOldTV();
  world.RunFor(1);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  // Set while the tween is already running, and it takes effect without another play.
  tween->ignoreTimeScale = true;
  world.RunFor(0.6f);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  // The time scale is shared by the whole process, so it is put back for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(Tween, WaitsForItsDelayAndCanFadeChildrenAndReverse) {
  tween->delay = 0.5f;
  tween->includeChildren = true;
  PlayOldTV();
  world.RunFor(0.45f);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  // Now 0.75 s in: 0.5 of delay and 0.25 of fade, so the alpha is about 0.5.
  world.RunFor(0.3f);
  EXPECT_LT(childText->color.a, 0.8f);
  EXPECT_NEAR(childText->color.a, image->color.a, 1e-6f);
  world.RunFor(0.5f);
  EXPECT_FALSE(tween->enabled());
  // Also wakes the finished tween, which then climbs from 0 towards 1.
  tween->PlayReverse();  // starting again waits the delay again
  world.RunFor(0.45f);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  world.RunFor(0.3f);
  EXPECT_NEAR(image->color.a, 0.5f, 0.1f);
}

TEST_F(Tween, LoopsRestartAndPingPongComesBack) {
  tween->style = TweenStyle::Loop;
  PlayOldTV();
  // One pass of 0.5 s and 0.1 s of the next: 1 - 0.1 / 0.5 = 0.8.
  world.RunFor(0.6f);
  EXPECT_NEAR(image->color.a, 0.8f, 0.04f);
  EXPECT_TRUE(tween->enabled());
  tween->style = TweenStyle::PingPong;
  PlayOldTV();
  world.RunFor(0.75f);  // down in 0.5 s, half-way back up
  EXPECT_NEAR(image->color.a, 0.5f, 0.04f);
  // Neither looping style comes to an end, so no finish is reported.
  EXPECT_EQ(finished, 0);
}

TEST_F(Tween, SpriteRenderersFadeToo) {
  auto* sr = world.CreateGameObject("flash")->AddComponent<SpriteRenderer>();
  auto* t = sr->gameObject()->AddComponent<TweenAlpha>();
  t->from = 0;
  t->to = 1;
  t->duration = 0;  // a zero-length fade ends at once
  // Shows the start alpha at once; the single frame below then takes it to the end and switches
  // the tween off.
  t->ResetToBeginning();
  EXPECT_FLOAT_EQ(sr->color.a, 0);
  world.Frame(1.f / 60);
  EXPECT_FLOAT_EQ(sr->color.a, 1);
  EXPECT_FALSE(t->enabled());
}

}  // namespace
