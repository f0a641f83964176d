// Pointer presses through the UI: clicks reach the topmost target's button, blockers swallow
// them, canvases stack by sortingOrder, and sliders and toggles follow the pointer.
#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

using namespace rendertest;

namespace {

// Drives the UI as a platform would: the helpers post pointer events in screen points and then run
// a frame, in which the UI handles them. Tests give canvas points, which Screen flips in y, so
// canvas (50, 30) becomes screen (50, 150). Tap is a whole click in one frame, while Press, MoveTo
// and Release take a frame each, so that the state between them can be checked.
class UiInput : public RenderTest {
 protected:
  // Screen point of a canvas point (1:1 canvas on 320x180, y up from the bottom).
  static Vector2 Screen(Vector2 canvas) { return {canvas.x, 180 - canvas.y}; }

  // The listener keeps the clicks pointer, so the counter must live as long as the button can
  // still be clicked.
  Button* MakeButton(const std::string& name, Transform* parent, Rect r, int* clicks) {
    Image* img = MakeImage(name, parent, r, Color::white());
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Down and up are both posted before the one frame, so a click must survive a press and release
  // that fall between two frames.
  void Tap(Vector2 canvas, int64_t id = 1) {
    PointerEvents::Down(id, Screen(canvas));
    PointerEvents::Up(id, Screen(canvas));
    world.Frame(1.f / 60);
  }
  // Leaves the pointer down; a Release with the same id ends the press.
  void Press(Vector2 canvas, int64_t id = 1) {
    PointerEvents::Down(id, Screen(canvas));
    world.Frame(1.f / 60);
  }
  void MoveTo(Vector2 canvas, int64_t id = 1) {
    PointerEvents::Move(id, Screen(canvas));
    world.Frame(1.f / 60);
  }
  void Release(Vector2 canvas, int64_t id = 1) {
    PointerEvents::Up(id, Screen(canvas));
    world.Frame(1.f / 60);
  }
};

TEST_F(UiInput, AClickIsAPressAndReleaseOverTheSameButton) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton("ok", canvas->transform(), {10, 10, 100, 40}, &clicks);
  Tap({50, 30});
  EXPECT_EQ(clicks, 1);
  Press({50, 30});
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(clicks, 1);  // not before the release
  Release({200, 150});   // dragged off: no click
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(clicks, 1);
  Tap({200, 150});  // nothing there
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, ButtonsThatAreNotInteractableOrShownIgnoreClicks) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton("ok", canvas->transform(), {10, 10, 100, 40}, &clicks);
  b->interactable = false;
  Tap({50, 30});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->CanClick());
  world.Frame(1.f / 60);
  EXPECT_EQ(b->GetComponent<Image>()->tint(), b->disabledColor);
  b->interactable = true;
  // Each cause is undone before the next is tried, so a missed click has one possible reason, and
  // the last tap shows that the button works again.
  b->gameObject()->SetActive(false);
  Tap({50, 30});
  EXPECT_EQ(clicks, 0);
  b->gameObject()->SetActive(true);
  canvas->SetEnabled(false);
  Tap({50, 30});
  EXPECT_EQ(clicks, 0);
  canvas->SetEnabled(true);
  Tap({50, 30});
  EXPECT_EQ(clicks, 1);
  b->OnPointerClick();  // automation's way in
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiInput, TheTopmostTargetWinsAndClicksOnChildrenReachTheButtonAbove) {
  Canvas* canvas = MakeCanvas();
  int under = 0, over = 0;
  MakeButton("under", canvas->transform(), {0, 0, 200, 100}, &under);
  Button* top = MakeButton("over", canvas->transform(), {100, 0, 200, 100}, &over);
  Text* label = MakeElement("label", top->transform(), {0, 0, 50, 50})->gameObject()->AddComponent<Text>();
  label->text = "Go";
  Tap({150, 50});  // both cover it: the later sibling is on top
  // The label covers canvas x 100 to 150 and y 0 to 50. It is hit first but has no button of its
  // own, so the click goes up to its parent.
  Tap({110, 10});  // on the label, a child of the top button
  EXPECT_EQ(over, 2);
  EXPECT_EQ(under, 0);
  // Left of x = 100 the upper button ends, so this shows that the lower one does take clicks when
  // nothing covers it.
  Tap({50, 50});
  EXPECT_EQ(under, 1);
  UiSystem& ui = UiSystem::Of(world);
  // Raycast gives the element that was hit, here the label, and not the button that would handle
  // the click.
  EXPECT_EQ(ui.Raycast(Screen({110, 10})), label);
  EXPECT_EQ(ui.Raycast(Screen({250, 150})), nullptr);
}

TEST_F(UiInput, CanvasesWithAHigherSortingOrderAreOnTopWhateverTheirAge) {
  // The higher canvas is made first, so going by creation order would put the other one on top and
  // fail the first tap.
  Canvas* high = MakeCanvas(10);
  Canvas* low = MakeCanvas(0);
  int onHigh = 0, onLow = 0;
  MakeButton("a", high->transform(), {0, 0, 100, 100}, &onHigh);
  MakeButton("b", low->transform(), {0, 0, 100, 100}, &onLow);
  Tap({50, 50});
  EXPECT_EQ(onHigh, 1);
  EXPECT_EQ(onLow, 0);
  // -1 is below the other canvas's 0; the new order must count from the next tap, with nothing
  // rebuilt by hand.
  high->sortingOrder = -1;
  Tap({50, 50});
  EXPECT_EQ(onLow, 1);
}

TEST_F(UiInput, InputBlockersSwallowClicksUnlessTheyAreNotRaycastTargets) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton("btn", canvas->transform(), {0, 0, 100, 100}, &clicks);
  Image* blocker = MakeImage("fade", canvas->transform(), {0, 0, 320, 180}, {0, 0, 0, 0});  // invisible
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  blocker->raycastTarget = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  // Being a raycast target again leaves the inactive object as the one reason for the click to get
  // through.
  blocker->raycastTarget = true;
  blocker->gameObject()->SetActive(false);
  Tap({50, 50});
  EXPECT_EQ(clicks, 2);
  // A blocker on another canvas above blocks too.
  Canvas* top = MakeCanvas(5);
  // The blocker on the first canvas is still inactive, so a swallowed click can come from this one
  // alone.
  MakeImage("modal", top->transform(), {0, 0, 320, 180}, {0, 0, 0, 0.5f});
  Tap({50, 50});
  EXPECT_EQ(clicks, 2);
}

// Notes the frame of its first Update after a click.
class ClickWatcher : public Component {
 public:
  int clickedFrame = -1, updatedAfterClick = -1;
  void Update() override {
    // -1 stands for not yet in both fields. The second test keeps the first frame noted from being
    // overwritten by later updates.
    if (clickedFrame >= 0 && updatedAfterClick < 0) updatedAfterClick = Time::frameCount();
  }
};

TEST_F(UiInput, ClicksAreHandledAtTheStartOfTheFrameBeforeAnyUpdate) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton("ok", canvas->transform(), {10, 10, 100, 40}, &clicks);
  auto* watcher = world.CreateGameObject("watcher")->AddComponent<ClickWatcher>();
  world.Frame(1.f / 60);
  b->onClick.AddListener([&] { watcher->clickedFrame = Time::frameCount(); });
  Tap({50, 30});
  EXPECT_EQ(watcher->clickedFrame, Time::frameCount());
  // Had the click been handled after the updates, the watcher would have noted nothing in this
  // frame and the field would still be -1.
  EXPECT_EQ(watcher->updatedAfterClick, watcher->clickedFrame);
}

TEST_F(UiInput, ThePrimaryPointerReachesInputEvenWithNoUi) {
  PointerEvents::Down(7, {12, 34});
  // No frame has run yet: Input must know of the press as soon as the event is posted, without
  // waiting for the UI.
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mousePosition(), (Vector2{12, 34}));
  PointerEvents::Down(8, {50, 50});  // a second finger is not the primary pointer
  PointerEvents::Move(8, {60, 60});
  EXPECT_EQ(Input::mousePosition(), (Vector2{12, 34}));
  PointerEvents::Up(7, {15, 30});
  EXPECT_FALSE(Input::GetMouseButton());
  EXPECT_EQ(Input::mousePosition(), (Vector2{15, 30}));
  world.Frame(1.f / 60);
}

TEST_F(UiInput, SlidersFollowPressesAndDragsAndReportChanges) {
  Canvas* canvas = MakeCanvas();
  Image* track = MakeImage("slider", canvas->transform(), {60, 20, 200, 20}, {0.3f, 0.3f, 0.3f, 1});
  auto* fill = MakeElement("fill", track->transform(), {0, 0, 0, 0});
  auto* handle = MakeElement("handle", track->transform(), {0, 0, 10, 20});
  auto* s = track->gameObject()->AddComponent<Slider>();
  s->minValue = 0.5f;
  s->maxValue = 2.5f;
  s->fillRect = fill;
  s->handleRect = handle;
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The track spans x 60 to 260, so (110 - 60) / 200 = 0.25, and the value is 0.5 + 0.25 * (2.5 -
  // 0.5) = 1.
  Press({110, 30});  // a quarter along
  EXPECT_NEAR(s->value, 1, 1e-4f);
  EXPECT_NEAR(fill->anchorMax.x, 0.25f, 1e-4f);
  EXPECT_NEAR(handle->anchorMin.x, 0.25f, 1e-4f);
  MoveTo({500, 90});  // dragging past the end, even off the slider, clamps
  EXPECT_FLOAT_EQ(s->value, 2.5f);
  MoveTo({500, 0});  // no change, no report
  // x = 0 would mean the lower end, but letting go does not move the slider, so no third value is
  // seen.
  Release({0, 0});
  EXPECT_EQ(seen, (std::vector<float>{1, 2.5f}));
  s->wholeNumbers = true;
  s->SetValue(1.4f);
  EXPECT_FLOAT_EQ(s->value, 1);
  // This moves the value without a report, so the count is 3 with the one from SetValue. It also
  // takes the value off 1, so that the 1 expected after NAN has to be newly set.
  s->SetValueWithoutNotify(2);
  EXPECT_EQ(seen.size(), 3u);
  s->SetValue(NAN);
  EXPECT_FLOAT_EQ(s->value, 1);  // the lower end (rounded)
  s->interactable = false;
  // x = 250 would give 0.5 + 0.95 * 2 = 2.4, rounded to 2, so a value still at 1 proves that the
  // press was ignored.
  Press({250, 30});
  EXPECT_FLOAT_EQ(s->value, 1);
}

TEST_F(UiInput, TogglesFlipOnClickAndShowTheirMark) {
  Canvas* canvas = MakeCanvas();
  Image* box = MakeImage("toggle", canvas->transform(), {0, 0, 40, 40}, Color::white());
  Image* mark = MakeImage("mark", box->transform(), {5, 5, 30, 30}, Color::black());
  // The mark covers the point tapped below; as it is no raycast target, the taps land on the box
  // that holds the toggle.
  mark->raycastTarget = false;
  auto* t = box->gameObject()->AddComponent<Toggle>();
  t->graphic = mark;
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  // A new toggle is on, so the first tap turns it off and hides the mark.
  Tap({20, 20});
  EXPECT_FALSE(t->isOn);
  EXPECT_FALSE(mark->enabled());
  Tap({20, 20});
  EXPECT_TRUE(mark->enabled());
  t->SetIsOn(true);  // unchanged: no report
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
