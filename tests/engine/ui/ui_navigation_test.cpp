// Focus navigation: arrows, Tab and Shift+Tab move the focus between what a tap could reach,
// Return presses it, sliders take left and right, a pointer press hides the frame, the back key
// presses an overlay's Close.
#include "engine/ui/ui_navigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "engine/automation/screen_probe.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

using namespace rendertest;

namespace {

// Reads the back key the way a screen's own script does, after the UI had its turn.
class BackReader : public Component {
 public:
  int presses = 0;
  void Update() override { presses += Input::BackPressed(); }
};

// A 320x180 canvas:      [a]  [b]  [c]      (top row)
//                        [d]       [e]      (bottom row; e is disabled)
// and a panel covering c, so c cannot be reached.
class UiNavigationTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    canvas = MakeCanvas();
    for (auto [name, r] : {std::pair{"a", Rect{20, 120, 60, 40}},
                           {"b", Rect{130, 120, 60, 40}},
                           {"c", Rect{240, 120, 60, 40}},
                           {"d", Rect{20, 20, 60, 40}},
                           {"e", Rect{240, 20, 60, 40}}}) {
      Image* img = MakeImage(name, canvas->transform(), r, Color::white());
      Button* b = img->gameObject()->AddComponent<Button>();
      b->onClick.AddListener([this, n = std::string(name)] { clicked += n; });
      buttons[name[0] - 'a'] = b;
    }
    buttons[4]->interactable = false;
    cover = MakeImage("cover", canvas->transform(), {230, 110, 90, 70}, Color{0, 0, 0, 0.5f});
    world.Frame(1.f / 60);
    nav = &UiNavigation::Of(world);
  }
  void Key(KeyCode k) {
    Input::BeginFrame();
    Input::TapKey(k);
    world.Frame(1.f / 60);
    Input::BeginFrame();
  }
  // A frame in which held keys stay held (the platform starts each frame anew).
  void HeldFrame() {
    world.Frame(1.f / 60);
    Input::BeginFrame();
  }
  std::string Focused() const { return nav->focused() ? nav->focused()->gameObject()->name : ""; }

  Canvas* canvas = nullptr;
  Button* buttons[5] = {};
  Image* cover = nullptr;
  UiNavigation* nav = nullptr;
  std::string clicked;
};

TEST_F(UiNavigationTest, OnlyReachableInteractableElementsCanTakeTheFocus) {
  std::vector<std::string> names;
  for (const auto& t : nav->Targets()) names.push_back(t.component->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "d"})) << "c is covered, e disabled";
  cover->gameObject()->SetActive(false);
  names.clear();
  for (const auto& t : nav->Targets()) names.push_back(t.component->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// The targets are kept between frames: every change that can make an element reachable or not
// must be seen, those that show or hide no object included, and a pointer press must see it too.
TEST_F(UiNavigationTest, KeptTargetsFollowEveryChangeOfTheUi) {
  auto names = [this] {
    std::string out;
    for (const auto& t : nav->Targets()) out += t.component->gameObject()->name;
    return out;
  };
  GameObject* elsewhere = world.CreateGameObject("elsewhere");
  RectTransform* coverRect = cover->rectTransform();
  const struct {
    const char* what;
    std::function<void()> change, undo;
    const char* reached;
  } cases[] = {
      {"cover moved off c", [&] { coverRect->anchoredPosition.y -= 300; },
       [&] { coverRect->anchoredPosition.y += 300; }, "abcd"},
      {"cover stops catching taps", [&] { cover->raycastTarget = false; }, [&] { cover->raycastTarget = true; },
       "abcd"},
      {"e made interactable", [&] { buttons[4]->interactable = true; }, [&] { buttons[4]->interactable = false; },
       "abde"},
      {"cover re-parented out of the canvas", [&] { cover->transform()->SetParent(elsewhere->transform()); },
       [&] { cover->transform()->SetParent(canvas->transform()); }, "abcd"},
      {"b's image disabled", [&] { buttons[1]->GetComponent<Image>()->SetEnabled(false); },
       [&] { buttons[1]->GetComponent<Image>()->SetEnabled(true); }, "ad"},
      {"cover being destroyed", [&] { Destroy(cover->gameObject()); }, nullptr, "abcd"},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(names(), c.reached) << c.what;
    if (std::string(c.reached).find('c') != std::string::npos) {
      const Rect r = buttons[2]->GetComponent<RectTransform>()->screenRect();
      EXPECT_EQ(UiSystem::Of(world).Raycast(r.center()), buttons[2]->GetComponent<Image>()) << c.what;
    }
    world.Frame(1.f / 60);
    EXPECT_EQ(names(), c.reached) << c.what << ", a frame later";
    if (!c.undo) continue;
    c.undo();
    EXPECT_EQ(names(), "abd") << c.what << ", undone";
  }
  // A new screen size moves every rectangle, with no object shown or hidden.
  const Rect before = nav->Targets().front().rect;
  Screen::SetSize(640, 360);
  const Rect after = nav->Targets().front().rect;
  EXPECT_EQ(after, buttons[0]->GetComponent<RectTransform>()->screenRect());
  EXPECT_NE(after, before);
  Screen::SetSize(320, 180);
}

// A kept target's button destroyed with its object is never read again (the sanitizer pass
// catches a read of the freed button).
TEST_F(UiNavigationTest, ADestroyedTargetIsDroppedWithoutBeingRead) {
  ASSERT_EQ(nav->Targets().size(), 3u);
  Destroy(buttons[0]->gameObject());
  world.Frame(1.f / 60);
  world.Frame(1.f / 60);
  std::string names;
  for (const auto& t : nav->Targets()) names += t.component->gameObject()->name;
  EXPECT_EQ(names, "bd");
}

TEST_F(UiNavigationTest, TheFocusStartsShownOnTheFirstElementThenArrowsMoveIt) {
  world.Frame(1.f / 60);
  EXPECT_TRUE(nav->focusShown());
  EXPECT_EQ(Focused(), "a");
  const struct {
    KeyCode key;
    const char* to;
  } moves[] = {
      {KeyCode::Down, "d"},  {KeyCode::Up, "a"},   {KeyCode::Right, "b"},
      {KeyCode::Right, "b"},  // c is covered: nothing further right
      {KeyCode::Down, "d"},  {KeyCode::Up, "a"},   {KeyCode::Left, "a"},
      {KeyCode::Down, "d"},  {KeyCode::Right, "b"}};  // e is disabled: the nearest that way is up and to the right
  for (const auto& m : moves) {
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << static_cast<int>(&m - moves);
  }
}

TEST_F(UiNavigationTest, TabAndShiftTabCycleInDrawingOrder) {
  world.Frame(1.f / 60);
  EXPECT_EQ(Focused(), "a");
  for (const char* next : {"b", "d", "a"}) {
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), next);
  }
  Input::SetKey(KeyCode::Shift, true);
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "d");
  Input::SetKey(KeyCode::Shift, false);
}

TEST_F(UiNavigationTest, ReturnOrSpacePressesTheFocusedButtonAtOnce) {
  Key(KeyCode::Return);
  EXPECT_EQ(clicked, "a") << "the focus starts on the first element";
  Key(KeyCode::Right);
  Key(KeyCode::Return);
  EXPECT_EQ(clicked, "ab");
  Key(KeyCode::Space);
  EXPECT_EQ(clicked, "abb");
}

TEST_F(UiNavigationTest, APanelOpeningTakesTheFocusToItsMainButtonAndBackWhenItCloses) {
  Key(KeyCode::Right);
  ASSERT_EQ(Focused(), "b");
  auto openPanel = [&] {
    Image* panel = MakeImage("panel", canvas->transform(), {0, 0, 320, 180}, Color{0, 0, 0, 0.8f});
    for (auto [name, r, main] :
         {std::tuple{"cancel", Rect{40, 60, 80, 40}, false}, {"ok", Rect{200, 60, 80, 40}, true}}) {
      Image* img = MakeImage(name, panel->transform(), r, Color::white());
      Button* b = img->gameObject()->AddComponent<Button>();
      b->defaultFocus = main;
      b->onClick.AddListener([this, n = std::string(name)] { clicked += n; });
    }
    world.Frame(1.f / 60);
    return panel->gameObject();
  };
  // With the keyboard in use, a new panel shows the frame on its main button.
  GameObject* panel = openPanel();
  EXPECT_EQ(Focused(), "ok") << "the main button, not the first in drawing order";
  EXPECT_TRUE(nav->focusShown());
  Key(KeyCode::Return);
  EXPECT_EQ(clicked, "ok");
  panel->SetActive(false);
  world.Frame(1.f / 60);
  EXPECT_EQ(Focused(), "a") << "back on the screen below, drawn";
  EXPECT_TRUE(nav->focusShown());

  // After a click the frame stays hidden, new panels included, until an arrow shows it.
  Input::SetPointer({5, 5}, true);
  world.Frame(1.f / 60);
  Input::BeginFrame();
  Input::SetPointer({5, 5}, false);
  panel = openPanel();
  EXPECT_EQ(Focused(), "ok") << "the focus still moves to the panel's main button";
  EXPECT_FALSE(nav->focusShown()) << "a mouse player sees no frame";
  Key(KeyCode::Return);
  EXPECT_EQ(clicked, "ok") << "a hidden focus presses nothing";
  Key(KeyCode::Left);
  EXPECT_EQ(Focused(), "ok") << "the first arrow shows the frame where it is";
  EXPECT_TRUE(nav->focusShown());
  Key(KeyCode::Return);
  EXPECT_EQ(clicked, "okok");
}

TEST_F(UiNavigationTest, TheBackKeyClosesTheTopmostPanelThroughItsCancelButtonAndGoesNoFurther) {
  auto* reader = canvas->gameObject()->AddComponent<BackReader>();
  // Two overlays, the second drawn over the first, each with a Close marked cancel.
  std::vector<GameObject*> panels;
  for (const char* name : {"lower", "upper"}) {
    Image* panel = MakeImage(name, canvas->transform(), {0, 0, 320, 180}, Color{0, 0, 0, 0.8f});
    Image* img = MakeImage(std::string(name) + "Close", panel->transform(), {120, 20, 80, 40}, Color::white());
    Button* close = img->gameObject()->AddComponent<Button>();
    close->cancel = true;
    close->onClick.AddListener([this, go = panel->gameObject()] {
      clicked += go->name + " ";
      go->SetActive(false);
    });
    panels.push_back(panel->gameObject());
  }
  world.Frame(1.f / 60);
  Key(KeyCode::Escape);
  EXPECT_EQ(clicked, "upper ");
  EXPECT_TRUE(panels[0]->activeSelf());
  Key(KeyCode::Back);
  EXPECT_EQ(clicked, "upper lower ");
  EXPECT_EQ(reader->presses, 0) << "a press that closed a panel is used up";
  // No overlay left: the screen's script gets the press, and a plain button is not pressed.
  Key(KeyCode::Escape);
  EXPECT_EQ(clicked, "upper lower ");
  EXPECT_EQ(reader->presses, 1);
}

TEST_F(UiNavigationTest, APointerPressHidesTheFocusAndAHiddenFocusMovesToTheFirst) {
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "b");
  Input::SetPointer({5, 5}, true);
  world.Frame(1.f / 60);
  Input::BeginFrame();
  Input::SetPointer({5, 5}, false);
  EXPECT_FALSE(nav->focusShown());
  Key(KeyCode::Return);
  EXPECT_EQ(clicked, "");
  Key(KeyCode::Down);
  EXPECT_EQ(Focused(), "b") << "the focus comes back where it was";
  buttons[1]->gameObject()->SetActive(false);
  world.Frame(1.f / 60);
  EXPECT_EQ(Focused(), "a") << "a hidden element hands the focus to the first";
}

TEST_F(UiNavigationTest, AHeldArrowRepeatsAfterAPause) {
  cover->gameObject()->SetActive(false);
  Input::BeginFrame();
  Input::SetKey(KeyCode::Right, true);
  world.Frame(1.f / 60);
  EXPECT_EQ(Focused(), "b");
  Input::BeginFrame();
  for (int i = 0; i < 20; ++i) HeldFrame();
  EXPECT_EQ(Focused(), "b") << "not yet repeating";
  for (int i = 0; i < 20; ++i) HeldFrame();
  EXPECT_EQ(Focused(), "c");
  Input::SetKey(KeyCode::Right, false);
}

TEST_F(UiNavigationTest, LeftAndRightMoveAFocusedSliderByATenth) {
  for (Button* b : buttons) b->gameObject()->SetActive(false);
  RectTransform* r = MakeElement("slider", canvas->transform(), {20, 20, 200, 30});
  r->gameObject()->AddComponent<Image>();
  auto* s = r->gameObject()->AddComponent<Slider>();
  s->minValue = 0.2f;
  s->maxValue = 1.2f;
  s->SetValue(0.6f);
  world.Frame(1.f / 60);
  Key(KeyCode::Tab);
  ASSERT_EQ(Focused(), "slider");
  Key(KeyCode::Right);
  EXPECT_NEAR(s->value, 0.7f, 1e-5f);
  Key(KeyCode::Left);
  Key(KeyCode::Left);
  EXPECT_NEAR(s->value, 0.5f, 1e-5f);
}

// What automation reads of the focus: the one element it is shown on, none once a tap hid it.
TEST_F(UiNavigationTest, TheScreenProbeTellsWhereTheFocusIsShown) {
  auto focusedNames = [] {
    std::vector<std::string> names;
    for (const ScreenElement& e : ScreenProbe::Elements())
      if (e.focused) names.push_back(e.object->name);
    return names;
  };
  world.Frame(1.f / 60);
  EXPECT_EQ(focusedNames(), std::vector<std::string>{"a"});
  Key(KeyCode::Right);
  EXPECT_EQ(focusedNames(), std::vector<std::string>{"b"});
  EXPECT_TRUE(ScreenProbe::IsFocused(ObjectPath(buttons[1]->gameObject())));
  EXPECT_FALSE(ScreenProbe::IsFocused(ObjectPath(buttons[0]->gameObject())));
  Input::SetPointer({5, 5}, true);
  world.Frame(1.f / 60);
  Input::BeginFrame();
  Input::SetPointer({5, 5}, false);
  EXPECT_TRUE(focusedNames().empty()) << "a tap hides the frame";
  EXPECT_FALSE(ScreenProbe::IsFocused(ObjectPath(buttons[1]->gameObject())));
}

}  // namespace
