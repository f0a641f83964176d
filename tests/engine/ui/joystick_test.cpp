// The on-screen joystick: axis values from a dragged knob (direction, clamping at the rim, the
// dead zone), release and hiding, custom axes, a base that follows the finger, two fingers
// on two joysticks at once.
#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"

using namespace rendertest;

namespace {

class JoystickTest : public RenderTest {
 protected:
  // A 100-unit base centred at canvas (x, y) with a knob, on a 1:1 canvas of 320x180.
  Joystick* Make(Vector2 centre, const std::string& ax = "Horizontal", const std::string& ay = "Vertical") {
    if (!canvas) canvas = MakeCanvas();
    Image* base = MakeImage("stick", canvas->transform(), {centre.x - 50, centre.y - 50, 100, 100}, Color::white());
    RectTransform* knob = MakeElement("knob", base->transform(), {0, 0, 30, 30});
    knob->anchorMin = knob->anchorMax = knob->pivot = {0.5f, 0.5f};
    knob->anchoredPosition = {};
    auto* j = base->gameObject()->AddComponent<Joystick>();
    j->handle = knob;
    j->axisX = ax;
    j->axisY = ay;
    return j;
  }
  static Vector2 Screen(Vector2 canvas) { return {canvas.x, 180 - canvas.y}; }
  void Drag(Vector2 from, Vector2 to, int64_t id = 1) {
    PointerEvents::Down(id, Screen(from));
    PointerEvents::Move(id, Screen(to));
    world.Frame(1.f / 60);
  }
  void MoveTo(Vector2 canvas, int64_t id = 1) {
    PointerEvents::Move(id, Screen(canvas));
    world.Frame(1.f / 60);
  }
  Canvas* canvas = nullptr;
};

struct DragCase {
  Vector2 offset;  // from the centre, canvas units (the base's radius is 50)
  Vector2 axes;
};

TEST_F(JoystickTest, AxesFollowTheKnobClampedAtTheRimAndZeroInTheDeadZone) {
  Joystick* j = Make({100, 90});
  j->deadZone = 0.2f;
  const DragCase cases[] = {
      {{50, 0}, {1, 0}},    {{-25, 0}, {-0.5f, 0}},   {{0, 40}, {0, 0.8f}},
      {{0, -500}, {0, -1}}, {{30, 40}, {0.6f, 0.8f}}, {{300, 400}, {0.6f, 0.8f}},
      {{5, 5}, {0, 0}},     {{9, 0}, {0, 0}},         {{11, 0}, {0.22f, 0}},
  };
  for (const DragCase& c : cases) {
    Drag({100, 90}, Vector2{100, 90} + c.offset);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.axes.x, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.axes.y, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(j->handle->anchoredPosition.x, c.axes.x * 50, 1e-2f);
    PointerEvents::Up(1, Screen({0, 0}));
    world.Frame(1.f / 60);
  }
}

TEST_F(JoystickTest, ReleasingOrHidingCentresTheKnobAndZeroesTheAxes) {
  Joystick* j = Make({100, 90});
  Drag({100, 90}, {150, 90});
  EXPECT_TRUE(j->isHeld());
  PointerEvents::Move(1, Screen({100, 140}));  // drags keep working outside the base
  world.Frame(1.f / 60);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-3f);
  PointerEvents::Up(1, Screen({100, 140}));
  world.Frame(1.f / 60);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(j->handle->anchoredPosition, (Vector2{}));
  Drag({100, 90}, {50, 90});
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  j->gameObject()->SetActive(false);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  PointerEvents::Move(1, Screen({150, 90}));  // the hidden joystick gets no more drags
  world.Frame(1.f / 60);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(JoystickTest, TwoFingersSteerTwoJoysticksOnTheirOwnAxes) {
  Make({60, 90});
  Make({260, 90}, "Horizontal2", "Vertical2");
  PointerEvents::Down(1, Screen({60, 90}));
  PointerEvents::Down(2, Screen({260, 90}));
  PointerEvents::Move(1, Screen({60, 140}));
  PointerEvents::Move(2, Screen({210, 90}));
  world.Frame(1.f / 60);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-3f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_NEAR(Input::GetAxis("Horizontal2"), -1, 1e-3f);
  EXPECT_EQ(Input::GetAxis("Vertical2"), 0);
  PointerEvents::Up(1, Screen({60, 140}));
  world.Frame(1.f / 60);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_NEAR(Input::GetAxis("Horizontal2"), -1, 1e-3f);
}

TEST_F(JoystickTest, ADynamicJoystickPutsItsBaseUnderTheFingerAndFollowsPastTheRim) {
  canvas = MakeCanvas();
  Image* area = MakeImage("area", canvas->transform(), {0, 0, 160, 180}, {0, 0, 0, 0});
  Image* base = MakeImage("base", area->transform(), {30, 30, 100, 100}, Color::white());
  base->raycastTarget = false;
  RectTransform* knob = MakeElement("knob", base->transform(), {35, 35, 30, 30});
  auto* j = area->gameObject()->AddComponent<Joystick>();
  j->dynamic = true;
  j->background = base->rectTransform();
  j->handle = knob;
  Drag({120, 40}, {120, 40});
  EXPECT_NEAR(base->rectTransform()->screenRect().center().x, 120, 1e-3f);
  EXPECT_NEAR(base->rectTransform()->screenRect().center().y, 180 - 40, 1e-3f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  MoveTo({120, 140});  // 100 up: 50 past the rim, the base follows by 50
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-3f);
  EXPECT_NEAR(base->rectTransform()->screenRect().center().y, 180 - 90, 1e-3f);
  MoveTo({120, 90});  // back to the base's new centre
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0, 1e-3f);
  // A press outside the joystick's area does nothing.
  PointerEvents::Up(1, Screen({120, 90}));
  Drag({300, 40}, {300, 100});
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_FALSE(j->isHeld());
}

}  // namespace
