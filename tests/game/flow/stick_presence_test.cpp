// The on-screen stick appears on a press and hides for keys; its knob follows the keys. Two
// players' sticks on one screen each mind their own half and their own keys.
#include "game/flow/stick_presence.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;
using namespace game;

// Builds one stick by hand: a base image with the joystick on it and a knob as its child. The base
// starts at alpha 0.2 and the knob at 0.5, two different values, so a test can tell that each
// image gets its own alpha back after being hidden.
class StickPresenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    GameObject* go = world.CreateGameObject("Joystick");
    // The scope stays open until SetUp returns, so the joystick already has its handle when
    // StickPresence is added and the scope ends.
    World::ConstructionScope scope(world);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {240, 240};
    base = go->AddComponent<Image>();
    base->color.a = 0.2f;
    stick = go->AddComponent<Joystick>();
    GameObject* knobGo = world.CreateGameObject("Knob", go->transform());
    knob = knobGo->AddComponent<RectTransform>();
    knobImage = knobGo->AddComponent<Image>();
    knobImage->color.a = 0.5f;
    stick->handle = knob;
    presence = go->AddComponent<StickPresence>();
  }
  void TearDown() override { Input::Reset(); }
  // The world runs before Input::BeginFrame, so whatever a test sets just before calling Frame()
  // is still new input when the components see it.
  void Frame() {
    world.Frames(1);
    Input::BeginFrame();
  }
  World world;
  Image* base = nullptr;
  Image* knobImage = nullptr;
  Joystick* stick = nullptr;
  RectTransform* knob = nullptr;
  StickPresence* presence = nullptr;
};

TEST_F(StickPresenceTest, APressShowsItKeysHideItAndTheKnobFollowsTheKeys) {
  Frame();
  EXPECT_FALSE(presence->shown()) << "hidden until the first press";
  EXPECT_FLOAT_EQ(base->color.a, 0);
  // Press and release take a frame each. The check comes after the release, so it also proves that
  // the stick stays once the finger is lifted.
  Input::SetPointer({10, 10}, true);
  Frame();
  Input::SetPointer({10, 10}, false);
  Frame();
  EXPECT_TRUE(presence->shown());
  EXPECT_FLOAT_EQ(base->color.a, 0.2f);

  Input::SetAxisSource("Horizontal", "keyboard", 1);
  Input::SetAxisSource("Vertical", "keyboard", 0);
  Frame();
  EXPECT_FALSE(presence->shown());
  EXPECT_FLOAT_EQ(base->color.a, 0) << "clear, still there for the next touch";
  EXPECT_FLOAT_EQ(knobImage->color.a, 0);
  // The stick is 240 wide, so its rim is 120 from the centre; an axis of 1 gives 1 * 120 = 120.
  EXPECT_EQ(knob->anchoredPosition, Vector2(120, 0)) << "the knob at the rim, to the right";

  // The horizontal axis is still 1 from the step above, so this press has to win over a key that
  // is already held.
  Input::SetPointer({10, 10}, true);
  Frame();
  EXPECT_TRUE(presence->shown()) << "a press brings it back";
  EXPECT_FLOAT_EQ(base->color.a, 0.2f);
  EXPECT_FLOAT_EQ(knobImage->color.a, 0.5f);
  Frame();
  EXPECT_TRUE(presence->shown()) << "the key held from before is not a new key input";
  EXPECT_EQ(knob->anchoredPosition, Vector2(120, 0)) << "shown, the knob tells the key held";

  Input::SetPointer({10, 10}, false);
  Input::SetAxisSource("Horizontal", "keyboard", 0);
  Frame();
  EXPECT_TRUE(presence->shown()) << "no key down: it stays";
  EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0)) << "keys released: the knob centres";
}

// Player two's stick (the "2" axes, bottom right) and player one's (bottom left), 240 wide, on
// a 1280 x 720 screen.
class TwoSticksTest : public ::testing::Test {
 protected:
  // The pointers are borrowed from objects living in the fixture's world and are valid only as
  // long as it is.
  struct Side {
    Image* base;
    RectTransform* knob;
    StickPresence* presence;
  };
  void SetUp() override {
    Input::Reset();
    // The 1280 width puts the line between the halves at x = 640, which the press positions in the
    // test rely on.
    Screen::SetSize(1280, 720);
    GameObject* canvas = world.CreateGameObject("Canvas");
    World::ConstructionScope scope(world);
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    left = Make(canvas, "JoyLeft", "Horizontal", "Vertical", 0);
    right = Make(canvas, "JoyRight", "Horizontal2", "Vertical2", 1);
  }
  void TearDown() override { Input::Reset(); }
  // The x argument is both the anchor and pivot fraction and the choice of side: 0 gives a margin
  // of +40 and 1 a margin of -40. With one canvas unit to a pixel, the left stick covers x 40 to
  // 280 and the right one 1000 to 1240, both y 40 to 280.
  Side Make(GameObject* canvas, const char* name, const char* ax, const char* ay, float x) {
    GameObject* go = world.CreateGameObject(name, canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {x, 0};
    rt->anchoredPosition = {x == 0 ? 40.f : -40.f, 40};
    rt->sizeDelta = {240, 240};
    auto* base = go->AddComponent<Image>();
    base->color.a = 0.2f;
    auto* stick = go->AddComponent<Joystick>();
    stick->axisX = ax;
    stick->axisY = ay;
    GameObject* knobGo = world.CreateGameObject("Knob", go->transform());
    stick->handle = knobGo->AddComponent<RectTransform>();
    knobGo->AddComponent<Image>();
    auto* presence = go->AddComponent<StickPresence>();
    presence->ownSide = true;
    return {base, stick->handle.get(), presence};
  }
  void Frame() {
    world.Frames(1);
    Input::BeginFrame();
  }
  // The release gets a frame of its own, so a second Press counts as a new press and not as the
  // first one still held.
  void Press(Vector2 at) {
    Input::SetPointer(at, true);
    Frame();
    Input::SetPointer(at, false);
    Frame();
  }
  World world;
  Side left{}, right{};
};

TEST_F(TwoSticksTest, EachSideShowsForAPressOnItsHalfHidesForItsOwnKeysAndItsKnobFollowsThem) {
  Frame();
  EXPECT_FALSE(left.presence->shown());
  EXPECT_FALSE(right.presence->shown());

  Press({1000, 600});  // the right half, not on the stick itself
  EXPECT_FALSE(left.presence->shown()) << "a press on the other half leaves it hidden";
  EXPECT_TRUE(right.presence->shown());
  // Left of 640 but above the stick's top edge at 280, so again only the half is hit.
  Press({200, 300});
  EXPECT_TRUE(left.presence->shown());
  EXPECT_TRUE(right.presence->shown()) << "shown sticks stay for the other side's press";

  // Player one's keys (the plain axes) hide only the left stick; the right one's knob stays put.
  Input::SetAxisSource("Vertical", "keyboard", 1);
  Frame();
  EXPECT_FALSE(left.presence->shown());
  EXPECT_FLOAT_EQ(left.base->color.a, 0);
  EXPECT_TRUE(right.presence->shown()) << "the other player's keys are not this side's";
  EXPECT_FLOAT_EQ(right.base->color.a, 0.2f);
  EXPECT_EQ(left.knob->anchoredPosition, Vector2(0, 120));
  EXPECT_EQ(right.knob->anchoredPosition, Vector2(0, 0));
  // Set back before the next frame runs, which is why the left knob is expected at the centre in
  // the last check.
  Input::SetAxisSource("Vertical", "keyboard", 0);

  // Player two's pad pushes the right stick's knob left and hides it; the keys' 0 does not mask it.
  Input::SetAxisSource("Horizontal2", "gamepad", -0.5f);
  Frame();
  EXPECT_FALSE(right.presence->shown());
  // Half a push to the left on a 120 radius: -0.5 * 120 = -60.
  EXPECT_EQ(right.knob->anchoredPosition, Vector2(-60, 0));
  EXPECT_EQ(left.knob->anchoredPosition, Vector2(0, 0)) << "keys released: centred";
}

}  // namespace
