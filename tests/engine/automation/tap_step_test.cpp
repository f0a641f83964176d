// The script's tap: a mouse press and release at screen pixels that reaches only what a
// player's click there would, and refuses a point off the screen. Its touch and lift: a press
// held (and dragged) across frames, as a finger on the on-screen stick.
#include <gtest/gtest.h>

#include "engine/automation/automation_script.h"
#include "engine/data/data_text.h"
#include "engine/input/input.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

using namespace rendertest;

namespace {

class TapStep : public RenderTest {
 protected:
  Button* MakeButton(const std::string& name, Transform* parent, Rect r, int* clicks) {
    Image* img = MakeImage(name, parent, r, Color::white());
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Runs the script's steps now, then the frame that delivers their presses.
  std::vector<ScriptStep> Run(const std::string& text) {
    std::vector<DataError> errors;
    auto doc = ParseDataText(text, "script.json", errors);
    auto script = doc ? AutomationScript::Parse(*doc, "script.json", errors) : std::nullopt;
    EXPECT_TRUE(script) << (errors.empty() ? "" : errors[0].ToString());
    if (!script) return {};
    script->RunDue(0);
    world.Frame(1.f / 60);
    return script->steps();
  }
};

TEST_F(TapStep, PressesTheTopmostThingUnderItOnly) {
  Canvas* canvas = MakeCanvas();
  int open = 0, covered = 0;
  // Canvas units are screen pixels here, y up from the bottom of the 320 x 180 screen.
  MakeButton("open", canvas->transform(), {10, 10, 100, 40}, &open);
  MakeButton("covered", canvas->transform(), {200, 100, 100, 60}, &covered);
  MakeImage("cover", canvas->transform(), {190, 90, 120, 80}, Color::white());
  const std::vector<ScriptStep> steps =
      Run(R"([{"tap": [60, 150]}, {"tap": [250, 50]}, {"tap": [5, 5]}, {"tap": [320, 10]}])");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(open, 1);
  EXPECT_EQ(covered, 0) << "the image over it takes the press";
  EXPECT_TRUE(steps[0].ok);
  EXPECT_EQ(steps[0].message, "(60, 150) over Canvas/open");
  EXPECT_TRUE(steps[1].ok) << "a tap on an image is a tap; it works nothing";
  EXPECT_EQ(steps[1].message, "(250, 50) over Canvas/cover");
  EXPECT_EQ(steps[2].message, "(5, 5) over no UI");
  EXPECT_FALSE(steps[3].ok);
  EXPECT_EQ(steps[3].message, "(320, 10) is off the screen (320 x 180)");
  EXPECT_EQ(steps[3].target, "[320, 10]");
}

TEST_F(TapStep, TouchHoldsAndDragsTheStickUntilLift) {
  Canvas* canvas = MakeCanvas();
  // A stick 100 pixels square at the bottom-left: its centre is (60, 130) from the top-left.
  Image* base = MakeImage("stick", canvas->transform(), {10, 0, 100, 100}, Color::white());
  auto* stick = base->gameObject()->AddComponent<Joystick>();
  std::vector<DataError> errors;
  auto doc = ParseDataText(
      R"([{"touch": [60, 130]}, {"at": 1, "touch": [110, 130]}, {"at": 2, "lift": true}, {"at": 3, "lift": true}])",
      "script.json", errors);
  auto script = doc ? AutomationScript::Parse(*doc, "script.json", errors) : std::nullopt;
  ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0].ToString());
  const auto at = [&](double seconds) {
    script->RunDue(seconds);
    world.Frame(1.f / 60);
  };
  at(0);
  EXPECT_TRUE(stick->isHeld());
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0) << "pressed at its centre";
  at(0.5);
  EXPECT_TRUE(stick->isHeld()) << "no release between the steps";
  at(1);
  EXPECT_TRUE(stick->isHeld());
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1) << "dragged to the right rim";
  at(2);
  EXPECT_FALSE(stick->isHeld());
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  at(3);
  const std::vector<ScriptStep>& steps = script->steps();
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[1].message, "(110, 130) over Canvas/stick");
  EXPECT_TRUE(steps[2].ok);
  EXPECT_FALSE(steps[3].ok);
  EXPECT_EQ(steps[3].message, "no \"touch\" holds the mouse");
}

}  // namespace
