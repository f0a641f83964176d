// The on-screen stick appears on a press and hides for keys; its knob follows the keys.
#include "game/flow/stick_presence.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;
using namespace game;

class StickPresenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    GameObject* go = world.CreateGameObject("Joystick");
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
  EXPECT_EQ(knob->anchoredPosition, Vector2(120, 0)) << "the knob at the rim, to the right";

  Input::SetPointer({10, 10}, true);
  Frame();
  EXPECT_TRUE(presence->shown()) << "a press brings it back";
  EXPECT_FLOAT_EQ(base->color.a, 0.2f);
  EXPECT_FLOAT_EQ(knobImage->color.a, 0.5f);

  Input::SetPointer({10, 10}, false);
  Input::SetAxisSource("Horizontal", "keyboard", 0);
  Frame();
  EXPECT_TRUE(presence->shown()) << "no key down: it stays";
  EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0)) << "keys released: the knob centres";
}

}  // namespace
