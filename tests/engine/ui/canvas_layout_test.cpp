// Canvas scaling from the 1920x1080 reference (by width, height, a blend or the tighter fit) and RectTransform layout:
// anchors, pivots, stretching, nesting, local scale, and placing an element at a screen point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_fixture.h"

using namespace rendertest;

namespace {

// A screen size in pixels, the blend between following the width (0) and the height (1), and the
// canvas scale that should result.
struct ScaleCase {
  int w, h;
  float match;
  float expected;
};

// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace; without
// it a failing case is printed as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.w << "x" << c.h << " match " << c.match; }

// Serves both TEST_P and TEST_F. Only the TEST_P tests have a parameter, so GetParam() must not be
// called in the others.
class CanvasScale : public RenderTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, FollowsWidthHeightOrABlendOfBoth) {
  const ScaleCase& c = GetParam();
  Screen::SetSize(c.w, c.h);
  Canvas* canvas = MakeCanvas();
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
  // The canvas always spans the whole screen in its own units.
  const UiFrame f = canvas->RootFrame();
  // The root rectangle is in canvas units, and units times scale give pixels. For 1280x1080 at
  // match 0 the scale is 2/3 and the canvas measures 1920x1620 units.
  EXPECT_NEAR(f.rect.width * c.expected, c.w, 1e-2f);
  EXPECT_NEAR(f.rect.height * c.expected, c.h, 1e-2f);
}

// At match 0.5 the scale is the square root of the two ratios' product: 2400x1080 gives ratios
// 1.25 and 1, hence 1.118.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{1920, 1080, 0, 1}, ScaleCase{960, 540, 0.5f, 0.5f},
                                           ScaleCase{3840, 2160, 1, 2}, ScaleCase{1280, 1080, 0, 1280 / 1920.f},
                                           ScaleCase{1280, 1080, 1, 1},
                                           // log-space blend: sqrt(2/3 * 1) for a half match
                                           ScaleCase{1280, 1080, 0.5f, 0.8164966f},
                                           ScaleCase{2400, 1080, 0.5f, 1.1180340f},
                                           ScaleCase{1920, 1080, 7, 1}));  // match clamped to 1

TEST_F(CanvasScale, ConstantPixelSizeIgnoresTheScreen) {
  // Both ratios to 1920x1080 are 1/3 here, so a scale of 1 can't come from scaling with the screen
  // at any match.
  Screen::SetSize(640, 360);
  Canvas* canvas = MakeCanvas();
  canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  EXPECT_EQ(canvas->scaleFactor(), 1);
  canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {0, 0};  // nonsense reference: no scaling rather than infinity
  EXPECT_EQ(canvas->scaleFactor(), 1);
}

TEST_F(CanvasScale, ScaleToFitKeepsTheWholeReferenceOnATallOrAWideScreen) {
  const struct {
    int w, h;
    float expected;
  } cases[] = {{1280, 720, 2 / 3.f}, {800, 1000, 800 / 1920.f}, {2560, 1080, 1}, {1080, 1920, 1080 / 1920.f}};
  for (const auto& c : cases) {
    Screen::SetSize(c.w, c.h);
    Canvas* canvas = MakeCanvas();
    canvas->uiScaleMode = CanvasScaleMode::ScaleToFit;
    canvas->referenceResolution = {1920, 1080};
    // Following the height would give 0.926 on 800x1000, so the expected 0.417 fails if this value
    // is used.
    canvas->matchWidthOrHeight = 1;  // not used in this mode
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.w << "x" << c.h;
    const UiFrame f = canvas->RootFrame();
    EXPECT_GE(f.rect.width, 1920 - 1e-2f) << c.w << "x" << c.h << ": the sides cut";
    EXPECT_GE(f.rect.height, 1080 - 1e-2f) << c.w << "x" << c.h << ": top or bottom cut";
  }
}

// Anchors and pivot are fractions with y pointing up, while the expected rectangle has y pointing
// down. The size is added to the span between the anchors, so it is the full size where they
// coincide and may be negative where they stretch.
struct LayoutCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect screen;  // expected, pixels from the top-left, on 1920x1080 at scale 1
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public RenderTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PlacesTheElementWhereAnchorsPivotAndOffsetsSay) {
  const LayoutCase& c = GetParam();
  Screen::SetSize(1920, 1080);
  Canvas* canvas = MakeCanvas();
  GameObject* go = world.CreateGameObject(c.name, canvas->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  rt->anchoredPosition = c.position;
  rt->sizeDelta = c.size;
  const Rect r = rt->screenRect();
  EXPECT_NEAR(r.x, c.screen.x, 1e-3f);
  EXPECT_NEAR(r.y, c.screen.y, 1e-3f);
  EXPECT_NEAR(r.width, c.screen.width, 1e-3f);
  EXPECT_NEAR(r.height, c.screen.height, 1e-3f);
  // Halving the screen (and so the scale) halves everything.
  Screen::SetSize(960, 540);
  const Rect h = rt->screenRect();
  EXPECT_NEAR(h.x, c.screen.x / 2, 1e-3f);
  EXPECT_NEAR(h.width, c.screen.width / 2, 1e-3f);
}

// In bottomLeft the element starts 60 above the bottom and is 120 high, so its top is at 1080 - 60
// - 120 = 900. In stretchWithPadding the anchors span 1920x1080 and the size takes off 40 and 20,
// which leaves 1880x1060 with margins of 20 and 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        LayoutCase{"bottomLeft", {0, 0}, {0, 0}, {0, 0}, {60, 60}, {360, 120}, {60, 900, 360, 120}},
        LayoutCase{"topRightPivot", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 20, 100, 50}},
        LayoutCase{"stretchWithPadding", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}},
        LayoutCase{"topBand", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 0, 1920, 150}},
        LayoutCase{"upIsUp", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 100}, {600, 40}, {660, 960, 600, 40}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Layout, ChildrenLayOutInsideTheirParentAndLocalScaleGrowsAroundThePivot) {
  Screen::SetSize(1920, 1080);
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeElement("panel", canvas->transform(), {100, 100, 400, 200});
  RectTransform* child = MakeElement("child", panel->transform(), {10, 20, 50, 50});
  // The child's offsets count from the panel's bottom-left corner: left 100 + 10, bottom 100 + 20,
  // and 50 more up to its top edge.
  EXPECT_EQ(child->screenRect(), (Rect{110, 1080 - 100 - 20 - 50, 50, 50}));
  child->anchorMin = {1, 1};
  child->anchorMax = {1, 1};
  child->pivot = {1, 1};
  child->anchoredPosition = {};
  // The panel's top-right corner is at 500 across and 300 up, so the child, hung there by its own
  // top-right corner, begins at 450.
  EXPECT_EQ(child->screenRect(), (Rect{450, 1080 - 300, 50, 50}));
  panel->transform()->SetLocalScale({2, 2, 1});  // around the panel's pivot, its bottom-left
  EXPECT_EQ(panel->screenRect(), (Rect{100, 1080 - 100 - 400, 800, 400}));
  // The scaled panel ends at 900 across and 500 up. The child stays in that corner and doubles to
  // 100x100, so it begins at 800.
  EXPECT_EQ(child->screenRect(), (Rect{800, 1080 - 500, 100, 100}));
}

TEST_F(Layout, SetScreenPositionPutsThePivotUnderTheScreenPoint) {
  // With the panel's own scale of 1.5, one unit of the stick covers 0.75 pixel, so the target has
  // to be converted back through both scales.
  Screen::SetSize(960, 540);  // scale 0.5
  Canvas* canvas = MakeCanvas();
  canvas->referenceResolution = {1920, 1080};
  RectTransform* panel = MakeElement("panel", canvas->transform(), {200, 100, 800, 600});
  panel->transform()->SetLocalScale({1.5f, 1.5f, 1});
  RectTransform* stick = MakeElement("stick", panel->transform(), {0, 0, 100, 100});
  // With the pivot in the middle, the centre of the screen rectangle must equal the target as
  // well.
  stick->pivot = {0.5f, 0.5f};
  // The last two points lie outside the panel, so the position must not be clamped to the parent.
  for (Vector2 target : {Vector2{300, 400}, Vector2{0, 0}, Vector2{959, 1}}) {
    stick->SetScreenPosition(target);
    EXPECT_NEAR(stick->screenPosition().x, target.x, 1e-3f);
    EXPECT_NEAR(stick->screenPosition().y, target.y, 1e-3f);
    EXPECT_NEAR(stick->screenRect().center().x, target.x, 1e-3f);
  }
}

// An element with no canvas above it reports that through onCanvas and a null rootCanvas; the one
// made under a canvas shows the opposite answers.
TEST_F(Layout, ElementsOutsideAnyCanvasAreNotLaidOut) {
  GameObject* loose = world.CreateGameObject("loose");
  auto* rt = loose->AddComponent<RectTransform>();
  EXPECT_FALSE(rt->frame().onCanvas);
  EXPECT_EQ(rt->rootCanvas(), nullptr);
  Canvas* canvas = MakeCanvas();
  RectTransform* inner = MakeElement("inner", canvas->transform(), {0, 0, 10, 10});
  EXPECT_EQ(inner->rootCanvas(), canvas);
  EXPECT_TRUE(inner->frame().onCanvas);
}

}  // namespace
