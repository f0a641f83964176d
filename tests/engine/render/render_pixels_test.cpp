// Pixels drawn off-screen: background, shapes at their places, drawing order, alpha, flips,
// sharp curves when zoomed in, hidden things, UI over the world, text. Headless runs draw
// only the frames that ask for pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/font.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/text.h"

using namespace rendertest;

namespace {

class RenderPixels : public RenderTest {
 protected:
  // Screen pixel of a world point through the main camera.
  static Vector2 At(Vector2 world) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  static Color32 Pixel(const PixelBuffer& p, Vector2 at) {
    return p.At(static_cast<int>(at.x), static_cast<int>(at.y));
  }
};

TEST_F(RenderPixels, HeadlessFramesAreNotDrawnUnlessPixelsAreWanted) {
  MakeCamera();
  MakeSprite(SpriteShape::Circle, {1, 1}, {0, 0}, {1, 0, 0, 1});
  world.Frames(10);
  RenderSystem& rs = RenderSystem::Of(world);
  EXPECT_EQ(rs.framesDrawn(), 0);
  const PixelBuffer p = Draw();
  EXPECT_EQ(rs.framesDrawn(), 1);
  ASSERT_EQ(p.width, 320);
  ASSERT_EQ(p.height, 180);
  // A request covers a single frame: after three more frames the count is still 1.
  world.Frames(3);
  EXPECT_EQ(rs.framesDrawn(), 1);
}

// The off-screen picture and its caches are megabytes: kept while requests keep coming, freed
// once they stop, made again for the next one.
TEST_F(RenderPixels, TheOffscreenTargetIsKeptBetweenRequestsAndFreedOnceTheyStop) {
  MakeCamera();
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {0, 0}, {1, 0, 0, 1});
  RenderSystem& rs = RenderSystem::Of(world);
  EXPECT_FALSE(rs.holdsOffscreen());
  const Color32 first = Draw().At(160, 90);
  // Two frames short of the limit the target must still be there. The Draw that follows is a new
  // request, and only the full number of frames after it, without another one, frees the target.
  world.Frames(RenderSystem::kOffscreenKeepFrames - 2);
  EXPECT_TRUE(rs.holdsOffscreen());
  EXPECT_EQ(Draw().At(160, 90), first);
  world.Frames(RenderSystem::kOffscreenKeepFrames);
  EXPECT_FALSE(rs.holdsOffscreen());
  EXPECT_EQ(Draw().At(160, 90), first);
  // Without this check the comparisons above would also pass if all three pictures were equally
  // blank.
  EXPECT_TRUE(Near(first, {255, 0, 0, 255})) << first;
}

struct ShapeAt {
  SpriteShape shape;
  Vector2 size;
  Vector2 at;
  Color color;
  // Given as an offset from the sprite's centre, not as a world position. Zero means there is no
  // such point, as for the rectangle, which fills its whole area.
  Vector2 outside;  // a point inside the sprite's rectangle that the shape leaves uncovered
};

TEST_F(RenderPixels, EveryShapeShowsItsColourAtItsPositionOverTheBackground) {
  MakeCamera(5);  // 18 pixels per unit on 320x180
  // The offsets lie just inside the corners. For the circle of radius 1.5, (1.4, 1.4) is 1.98 from
  // the centre yet within the 3 x 3 square. For the capsule, whose upper cap is centred at y = 1
  // with radius 0.5, (0.47, 1.45) is 0.65 from that centre.
  const ShapeAt shapes[] = {
      {SpriteShape::Rectangle, {2, 1}, {-6, 2}, {1, 0, 0, 1}, {}},
      {SpriteShape::RoundedBox, {2, 2}, {-2, 2}, {0, 1, 0, 1}, {0.95f, 0.95f}},
      {SpriteShape::Capsule, {1, 3}, {2, 2}, {0, 0, 1, 1}, {0.47f, 1.45f}},
      {SpriteShape::Circle, {3, 3}, {6, 2}, {1, 1, 0, 1}, {1.4f, 1.4f}},
      {SpriteShape::Polygon, {3, 3}, {0, -2.5f}, {1, 0, 1, 1}, {1.3f, 1.3f}},
  };
  for (const ShapeAt& s : shapes) MakeSprite(s.shape, s.size, s.at, s.color);
  const PixelBuffer p = Draw();
  EXPECT_TRUE(Near(p.At(2, 2), C32(kBackground))) << p.At(2, 2);
  // Each sprite is sampled at its centre, at its uncovered corner if it has one, and 0.3 units
  // past its right side. That last step is about 5 pixels, enough to stay clear of a softened
  // edge.
  for (const ShapeAt& s : shapes) {
    EXPECT_TRUE(Near(Pixel(p, At(s.at)), C32(s.color))) << int(s.shape) << " " << Pixel(p, At(s.at));
    if (s.outside != Vector2{}) {
      EXPECT_TRUE(Near(Pixel(p, At(s.at + s.outside)), C32(kBackground))) << int(s.shape);
    }
    // Just beyond the rectangle is background again.
    EXPECT_TRUE(Near(Pixel(p, At(s.at + Vector2{s.size.x / 2 + 0.3f, 0})), C32(kBackground))) << int(s.shape);
  }
}

TEST_F(RenderPixels, HigherSortingOrderDrawsOnTopAndEqualOrdersDrawInCreationOrder) {
  MakeCamera();
  // In the left pair the sprite made first has the higher order, so creation order alone would
  // give the wrong colour. The right pair shares order 0, and there the later, blue one must win.
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {-4, 0}, {1, 0, 0, 1}, 5);
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {-4, 0}, {0, 1, 0, 1}, 1);
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {4, 0}, {1, 0, 0, 1});
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {4, 0}, {0, 0, 1, 1});
  const PixelBuffer p = Draw();
  EXPECT_TRUE(Near(Pixel(p, At({-4, 0})), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(Pixel(p, At({4, 0})), {0, 0, 255, 255}));
}

TEST_F(RenderPixels, TranslucentColoursBlendWithWhatIsBehind) {
  // Over black the result is the sprite's own share alone: half of 255, rounded to 128.
  MakeCamera(5, {}, Color::black());
  MakeSprite(SpriteShape::Rectangle, {4, 4}, {0, 0}, {1, 1, 1, 0.5f});
  const Color32 c = Pixel(Draw(), At({0, 0}));
  EXPECT_TRUE(Near(c, {128, 128, 128, 255}, 2)) << c;
}

TEST_F(RenderPixels, RotationScaleAndCameraPositionMoveWhatIsDrawn) {
  MakeCamera(5, {10, 0});
  // The 4 x 0.5 bar becomes 4 x 1 by its scale and then stands upright, covering x 9.5 to 10.5 and
  // y -2 to 2. The sample at x = 10.4 would miss it without the scale, since it would reach only
  // 0.25 to each side.
  SpriteRenderer* sr = MakeSprite(SpriteShape::Rectangle, {4, 0.5f}, {10, 0}, {1, 0, 0, 1});
  sr->transform()->SetAngle(90);
  sr->transform()->SetLocalScale({1, 2, 1});
  const PixelBuffer p = Draw();
  EXPECT_TRUE(Near(Pixel(p, At({10, 1.8f})), {255, 0, 0, 255}));  // standing up now
  EXPECT_TRUE(Near(Pixel(p, At({11.5f, 0})), C32(kBackground)));
  EXPECT_TRUE(Near(Pixel(p, At({10.4f, 0})), {255, 0, 0, 255}));  // 0.5 thick, scaled by 2
}

TEST_F(RenderPixels, PicturesAreDrawnTintedAndFlipMirrorsThem) {
  MakeCamera(5);
  auto img = std::make_shared<ImagePixels>();
  img->width = 2;
  img->height = 1;
  img->pixels = {{255, 0, 0, 255}, {0, 0, 255, 255}};  // red left, blue right
  SpriteDesc d;
  d.shape = SpriteShape::Image;
  // A zero size leaves the sprite's size to the picture: 2 x 1 pixels at 0.5 pixels per unit give
  // 4 x 2 units.
  d.size = {0, 0};
  d.pixelsPerUnit = 0.5f;  // 4 x 2 units
  d.image = img;
  auto sprite = Sprite::Create(d);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->size(), (Vector2{4, 2}));
  SpriteRenderer* plain = MakeSprite(SpriteShape::Rectangle, {1, 1}, {-4, 0}, Color::white());
  // Replacing the sprite also replaces the 1 x 1 size passed to MakeSprite, so each of these
  // objects is drawn 4 x 2.
  plain->sprite = sprite;
  SpriteRenderer* flipped = MakeSprite(SpriteShape::Rectangle, {1, 1}, {4, 0}, {1, 1, 1, 1});
  flipped->sprite = sprite;
  flipped->flipX = true;
  // The tint multiplies each channel. Cyan has no red, so the red half turns black while the blue
  // half stays blue.
  SpriteRenderer* tinted = MakeSprite(SpriteShape::Rectangle, {1, 1}, {0, 3}, {0, 1, 1, 1});
  tinted->sprite = sprite;
  SpriteRenderer* turned = MakeSprite(SpriteShape::Rectangle, {1, 1}, {0, -2.5f}, Color::white());
  turned->sprite = sprite;
  turned->transform()->SetAngle(90);  // counter-clockwise: the red left end points down
  const PixelBuffer p = Draw();
  // The samples lie 1.5 units from each sprite's centre, well away from the seam where red meets
  // blue, and the wide tolerance allows for some mixing of the two enlarged pixels.
  EXPECT_TRUE(Near(Pixel(p, At({-5.5f, 0})), {255, 0, 0, 255}, 40)) << Pixel(p, At({-5.5f, 0}));
  EXPECT_TRUE(Near(Pixel(p, At({-2.5f, 0})), {0, 0, 255, 255}, 40));
  EXPECT_TRUE(Near(Pixel(p, At({2.5f, 0})), {0, 0, 255, 255}, 40));
  EXPECT_TRUE(Near(Pixel(p, At({5.5f, 0})), {255, 0, 0, 255}, 40));
  EXPECT_TRUE(Near(Pixel(p, At({-1.5f, 3})), {0, 0, 0, 255}, 40));  // red times cyan
  EXPECT_TRUE(Near(Pixel(p, At({1.5f, 3})), {0, 0, 255, 255}, 40));
  EXPECT_TRUE(Near(Pixel(p, At({0, -4})), {255, 0, 0, 255}, 40)) << Pixel(p, At({0, -4}));
  EXPECT_TRUE(Near(Pixel(p, At({0, -1})), {0, 0, 255, 255}, 40)) << Pixel(p, At({0, -1}));
  // This point lies within the 4-unit width of an unturned picture but outside the 2-unit width of
  // the turned one, so it must show background.
  EXPECT_TRUE(Near(Pixel(p, At({1.5f, -2.5f})), C32(kBackground)));
}

TEST_F(RenderPixels, CirclesStaySharpAndRoundWhenTheCameraZoomsIn) {
  // The view is 0.04 units high on 180 rows, which makes 4500 pixels per unit.
  MakeCamera(0.02f);  // a unit circle is 9000 pixels across: only its rim is in view
  MakeSprite(SpriteShape::Circle, {2, 2}, {0, 0}, {1, 1, 1, 1});
  // Put the rim's diagonal point at the middle of the screen.
  const float d = 0.70710678f;
  // (d, d) is exactly 1 from the origin and so lies on the rim. The camera must move before At is
  // used, because At goes through the camera's current position.
  Camera::main()->transform()->SetPosition({d, d, -10});
  const PixelBuffer p = Draw();
  // 4500 pixels of radius: one pixel is 1/4500 of a unit. Inside by 3 pixels is white,
  // outside by 3 is background.
  const float px = 1 / 4500.f;
  // Moving 3 * px * d along both axes adds up to 3 pixels along the diagonal, straight through the
  // rim. A circle built from too few straight sides could fall short here.
  EXPECT_TRUE(Near(Pixel(p, At({d - 3 * px * d, d - 3 * px * d})), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(p, At({d + 3 * px * d, d + 3 * px * d})), C32(kBackground)));
}

TEST_F(RenderPixels, HiddenObjectsDisabledRenderersAndClearColoursDrawNothing) {
  MakeCamera();
  // Each sprite is hidden in a different way and has its own place: inactive object, disabled
  // renderer, zero alpha and no sprite at all. A failure therefore names the case by its position.
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {-4, 0}, {1, 0, 0, 1})->gameObject()->SetActive(false);
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {0, 0}, {1, 0, 0, 1})->SetEnabled(false);
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {4, 0}, {1, 0, 0, 0});
  MakeSprite(SpriteShape::Rectangle, {2, 2}, {4, 3}, {1, 0, 0, 1})->sprite = nullptr;
  const PixelBuffer p = Draw();
  for (Vector2 w : {Vector2{-4, 0}, Vector2{0, 0}, Vector2{4, 0}, Vector2{4, 3}})
    EXPECT_TRUE(Near(Pixel(p, At(w)), C32(kBackground))) << w.x << "," << w.y;
}

TEST_F(RenderPixels, WithoutACameraOnlyTheUiIsDrawnOverBlack) {
  MakeSprite(SpriteShape::Rectangle, {20, 20}, {0, 0}, {1, 0, 0, 1});
  Canvas* canvas = MakeCanvas();
  MakeImage("panel", canvas->transform(), {0, 0, 40, 40}, {0, 1, 0, 1});
  const PixelBuffer p = Draw();
  // The 20 x 20 sprite would cover this point if it were drawn. With no camera there is no
  // background colour either, so the pixel is black.
  EXPECT_TRUE(Near(p.At(160, 90), {0, 0, 0, 255}));
  // Canvas units count from the bottom, so the panel's 0 to 40 are screen rows 140 to 180.
  EXPECT_TRUE(Near(p.At(20, 160), {0, 255, 0, 255}));
}

TEST_F(RenderPixels, ScreenSpaceUiCoversTheWorldAndLaterSiblingsCoverEarlierOnes) {
  MakeCamera();
  // The sprite fills the whole view and has order 1000 against the canvas's 0, so the UI must win
  // by being UI and not by its order.
  MakeSprite(SpriteShape::Rectangle, {30, 30}, {0, 0}, {1, 0, 0, 1}, 1000);
  Canvas* canvas = MakeCanvas();
  MakeImage("back", canvas->transform(), {100, 50, 100, 80}, {0, 0, 1, 1});
  MakeImage("front", canvas->transform(), {150, 50, 100, 80}, {0, 1, 0, 1});
  const PixelBuffer p = Draw();
  EXPECT_TRUE(Near(p.At(120, 90), {0, 0, 255, 255}));  // canvas y 90 is screen y 90 (180 high)
  // The images overlap from x 150 to 200. Column 170 lies in that strip and shows the later
  // sibling, while column 120 belongs to the first one alone.
  EXPECT_TRUE(Near(p.At(170, 90), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(p.At(300, 10), {255, 0, 0, 255}));
}

TEST_F(RenderPixels, FilledImagesShowTheirFillAmountFromTheChosenSide) {
  MakeCamera();
  Canvas* canvas = MakeCanvas();
  Image* left = MakeImage("left", canvas->transform(), {0, 100, 100, 40}, {1, 1, 1, 1});
  left->type = ImageType::Filled;
  // A quarter of 100 units fills 25 columns: 0 to 25 from the left side, and 75 to 100 for the
  // image below, which fills from the right.
  left->fillAmount = 0.25f;
  Image* right = MakeImage("right", canvas->transform(), {0, 20, 100, 40}, {1, 1, 1, 1});
  right->type = ImageType::Filled;
  right->fillAmount = 0.25f;
  right->fillOrigin = 1;
  // Only this image has a sprite, so filling is tested both with and without one.
  right->sprite = Sprite::MakeShape(SpriteShape::Rectangle, {1, 1});
  const PixelBuffer p = Draw();
  // The rows through the middle of each image: canvas heights 120 and 40, turned into rows 60 and
  // 140 counted from the top.
  const int topRow = 180 - 120, bottomRow = 180 - 40;
  EXPECT_TRUE(Near(p.At(10, topRow), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(p.At(40, topRow), C32(kBackground)));
  EXPECT_TRUE(Near(p.At(10, bottomRow), C32(kBackground)));
  EXPECT_TRUE(Near(p.At(90, bottomRow), {255, 255, 255, 255}));
}

class TextPixels : public RenderPixels {
 protected:
  // Pixels in the rectangle that differ from the background.
  static int Inked(const PixelBuffer& p, Rect r) {
    // The rectangle here is in picture pixels from the top-left, unlike the one for MakeText,
    // which counts from the bottom. The count makes sense only with the default background, since
    // that is the colour compared against.
    int n = 0;
    for (int y = static_cast<int>(r.y); y < r.yMax(); ++y)
      for (int x = static_cast<int>(r.x); x < r.xMax(); ++x) n += !Near(p.At(x, y), C32(kBackground), 10);
    return n;
  }
  // Each call makes a new canvas, so a test that wants different text in the same place changes
  // the returned label.
  Text* MakeText(const std::string& s, Rect r, TextAnchor a = TextAnchor::MiddleCenter) {
    Canvas* canvas = MakeCanvas();
    auto* t = MakeElement("label", canvas->transform(), r)->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = 24;
    t->color = Color::white();
    t->alignment = a;
    return t;
  }
};

TEST_F(TextPixels, TextInksItsRectangleOnlyWhereItIsAligned) {
  MakeCamera();
  MakeText("Hello", {0, 0, 320, 180}, TextAnchor::UpperLeft);
  const PixelBuffer p = Draw();
  // Ink is required in the top-left corner, and the next two checks demand none at all below row
  // 60 or from column 150 on.
  EXPECT_GT(Inked(p, {0, 0, 90, 35}), 50);
  EXPECT_EQ(Inked(p, {0, 60, 320, 120}), 0);
  EXPECT_EQ(Inked(p, {150, 0, 170, 60}), 0);
}

TEST_F(TextPixels, LongTextWrapsOntoMoreLinesAndNewlinesBreakToo) {
  MakeCamera();
  Text* t = MakeText("one two three four five six seven", {0, 100, 120, 80}, TextAnchor::UpperLeft);
  PixelBuffer p = Draw();
  EXPECT_GT(Inked(p, {0, 50, 120, 30}), 20);   // a third line at least
  EXPECT_EQ(Inked(p, {125, 0, 195, 180}), 0);  // nothing beyond the width
  t->wrap = false;
  t->text = "a\nb";
  p = Draw();
  EXPECT_GT(Inked(p, {0, 27, 30, 25}), 10);  // "b" on the second line
}

TEST_F(TextPixels, OddTextNeverBreaksDrawing) {
  MakeCamera();
  Text* t = MakeText("", {0, 0, 320, 180});
  // Covers nothing, blanks, bare newlines, bytes that are not valid UTF-8, mixed scripts and a
  // four-byte character. The plain "x" at the end comes after all of them, on the same label.
  for (const char* s : {"", "   ", "\n\n", "\xff\xfe bad \xc3", "胜利！ Khong du tien", "\xF0\x9F\x98\x80", "x"}) {
    t->text = s;
    const PixelBuffer p = Draw();
    EXPECT_EQ(p.width, 320) << s;
  }
  t->text = "游戏胜利！";  // boxes or glyphs, but something is drawn
  EXPECT_GT(Inked(Draw(), {0, 0, 320, 180}), 20);
}

// Text that grows and shrinks asks the font for size after size: only a few stay open, and a
// size closed to make room draws as before when it comes back.
TEST_F(TextPixels, TextAtEverySizeKeepsFewSizesOpenAndDrawsEachOfThem) {
  MakeCamera();
  Text* t = MakeText("Hit!", {0, 0, 320, 180});
  t->fontSize = 20;
  const int at20 = Inked(Draw(), {0, 0, 320, 180});
  ASSERT_GT(at20, 50);
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_TRUE(font);
  // Eighty sizes are drawn one after another, and the number held open is checked after each.
  // Every one must also leave more ink than size 20, so a size that failed to open and drew
  // nothing would be caught.
  for (int size = 21; size <= 100; ++size) {
    t->fontSize = size;
    ASSERT_GT(Inked(Draw(), {0, 0, 320, 180}), at20) << size;
    EXPECT_LE(font->openSizes(), Font::kMaxOpenSizes) << size;
  }
  t->fontSize = 20;
  // The count must match exactly, so size 20 has to look the same after all the others have been
  // used.
  EXPECT_EQ(Inked(Draw(), {0, 0, 320, 180}), at20);
}

// A zoom (a size that changes every frame) is drawn from a few stepped sizes, scaled, not from
// a texture rendered each frame; once it settles the text is drawn at its own size again.
TEST_F(TextPixels, AZoomingTextRendersAFewSizesAndSettlesAtItsOwn) {
  MakeCamera();
  Text* t = MakeText("Zoom", {0, 0, 320, 180});
  t->wrap = false;
  t->fontSize = 60;
  const int still = Inked(Draw(), {0, 0, 320, 180});
  Painter* painter = RenderSystem::Of(world).painter();
  ASSERT_NE(painter, nullptr);
  const int before = painter->cacheUse().texts;
  int first = 0, last = 0;
  for (int size = 20; size <= 59; ++size) {
    t->fontSize = size;
    last = Inked(Draw(), {0, 0, 320, 180});
    ASSERT_GT(last, 50) << size;
    if (size == 20) first = last;
  }
  EXPECT_GT(last, 3 * first) << "drawn at its size, not the texture's";
  EXPECT_LE(painter->cacheUse().texts - before, 12) << "40 sizes drawn";
  t->fontSize = 60;
  for (int i = 0; i < Text::kSettleFrames; ++i) Draw();  // still moving: from 59 to 60, then settling
  EXPECT_EQ(Inked(Draw(), {0, 0, 320, 180}), still);
}

// One line of one font is drawn glyph by glyph from the glyph atlas; a text with a line break
// is rendered whole. Their first lines must land on the same pixels, wherever they are aligned.
TEST_F(TextPixels, ALineFromTheGlyphAtlasMatchesTheTextRenderedWhole) {
  MakeCamera();
  Text* t = MakeText("", {0, 0, 320, 180});
  t->wrap = false;
  const struct {
    const char* line;
    TextAnchor anchor;
  } cases[] = {{"HEAD PUNCH", TextAnchor::UpperLeft},
               {"jumpy fox", TextAnchor::UpperRight},
               {"Wave 12, Ty.", TextAnchor::UpperCenter}};
  for (const auto& c : cases) {
    t->alignment = c.anchor;
    t->text = c.line;
    const PixelBuffer line = Draw();
    t->text = std::string(c.line) + "\n";
    const PixelBuffer whole = Draw();
    ASSERT_GT(Inked(line, {0, 0, 320, 30}), 100) << c.line;
    int differing = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 320; ++x) differing += !Near(line.At(x, y), whole.At(x, y), 10);
    EXPECT_EQ(differing, 0) << c.line;
    Painter* painter = RenderSystem::Of(world).painter();
    ASSERT_NE(painter, nullptr);
    TextStyle style;
    style.pixelSize = 24;
    EXPECT_EQ(painter->MeasureText(c.line, 0, style).x, painter->MeasureText(t->text, 0, style).x) << c.line;
  }
}

// Text at size after size fills the atlas more than once: it starts over and every size is
// still drawn, and a size drawn before draws the same after.
TEST_F(TextPixels, TextAtManySizesOutgrowsTheGlyphAtlasAndDrawsEachSize) {
  MakeCamera();
  Text* t = MakeText("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789", {0, 0, 320, 180},
                     TextAnchor::UpperLeft);
  t->wrap = false;
  const int at24 = Inked(Draw(), {0, 0, 320, 180});
  ASSERT_GT(at24, 500);
  for (int size = 25; size <= 96; ++size) {
    t->fontSize = size;
    for (int i = 0; i < Text::kSettleFrames; ++i) Draw();
    ASSERT_GT(Inked(Draw(), {0, 0, 320, 180}), at24) << size;
  }
  t->fontSize = 24;
  for (int i = 0; i < Text::kSettleFrames; ++i) Draw();
  EXPECT_EQ(Inked(Draw(), {0, 0, 320, 180}), at24);
}

// Text larger than the atlas takes (a countdown's digit) is rendered once at its largest size
// and drawn scaled below it; the next countdown, long after, renders nothing; and no more than
// a few such texts are kept however many are shown.
TEST_F(TextPixels, LargeZoomingTextIsRenderedOnceKeptAcrossBattlesAndBounded) {
  MakeCamera();
  Text* t = MakeText("3", {0, 0, 320, 180});
  t->wrap = false;
  t->fontSize = 110;
  for (int i = 0; i <= Text::kSettleFrames; ++i) Draw();
  const int small = Inked(Draw(), {0, 0, 320, 180});
  ASSERT_GT(small, 500);
  Painter* painter = RenderSystem::Of(world).painter();
  ASSERT_NE(painter, nullptr);
  auto countdown = [&] {  // 200 px down to 113, one size a frame; the ink at 152
    int at152 = 0;
    for (int size = 200; size > 110; size -= 3) {
      t->fontSize = size;
      const int ink = Inked(Draw(), {0, 0, 320, 180});
      EXPECT_GT(ink, small) << size;
      if (size == 152) at152 = ink;
    }
    return at152;
  };
  const int before = painter->cacheUse().texts;
  const int scaled = countdown();
  EXPECT_LE(painter->cacheUse().texts, before + 1) << "one texture for the whole zoom";
  t->text = "";
  for (int i = 0; i < 600; ++i) Draw();  // the rest of a battle: unused small texts are dropped
  t->text = "3";
  const int kept = painter->cacheUse().texts;
  countdown();
  EXPECT_EQ(painter->cacheUse().texts, kept) << "the next countdown renders nothing";
  t->fontSize = 152;
  for (int i = 0; i <= Text::kSettleFrames; ++i) Draw();
  EXPECT_NEAR(scaled, Inked(Draw(), {0, 0, 320, 180}), small / 10) << "scaled from 200 px, as if rendered at 152";
  t->fontSize = 150;
  for (int i = 0; i < 30; ++i) {
    t->text = "BIG " + std::to_string(i);
    EXPECT_GT(Inked(Draw(), {0, 0, 320, 180}), 500) << t->text;
  }
  EXPECT_LE(painter->cacheUse().texts, kept + 12) << "30 large texts shown";
}

// World-space text follows the camera's zoom and settles at any size: it is drawn from a few
// stepped sizes, so a zoom through 43 sizes opens no more than a dozen, and it stays readable.
TEST_F(TextPixels, WorldSpaceTextSettlesOnAFewSizes) {
  MakeCamera(5);
  GameObject* root = world.CreateGameObject("floating");
  root->transform()->SetLocalScale({0.01f, 0.01f, 1});
  auto* rt = root->AddComponent<RectTransform>();
  rt->sizeDelta = {1600, 900};
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  auto* t = MakeElement("label", root->transform(), {-800, -450, 1600, 900})->gameObject()->AddComponent<Text>();
  t->text = "head KICK";
  t->wrap = false;
  t->color = Color::white();
  t->alignment = TextAnchor::MiddleCenter;
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_TRUE(font);
  Draw();
  const size_t open = font->openSizes();
  int lastPx = 0, sizes = 0;
  for (int size = 90; size <= 335; ++size) {
    const int px = static_cast<int>(std::lround(size * 0.18f));  // 18 pixels a unit, 1/100 unit a canvas unit
    if (px == lastPx || px < 17 || px > 59) continue;
    lastPx = px;
    ++sizes;
    t->fontSize = size;
    for (int i = 0; i < Text::kSettleFrames; ++i) Draw();
    ASSERT_GT(Inked(Draw(), {0, 0, 320, 180}), 4 * px) << px;
  }
  ASSERT_EQ(sizes, 43);
  EXPECT_LE(font->openSizes(), open + 12) << "43 sizes settled at";
}

TEST_F(TextPixels, WorldSpaceCanvasesDrawAtTheirWorldPosition) {
  MakeCamera(5);
  GameObject* root = world.CreateGameObject("floating");
  root->transform()->SetPosition({5, 2});
  root->transform()->SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units = 1 world unit
  auto* rt = root->AddComponent<RectTransform>();
  // At a scale of 0.01 the canvas measures 2 x 1 world units around (5, 2), so it spans x 4 to 6
  // and y 1.5 to 2.5. The samples at 5.9 and 6.2 lie on either side of its right edge.
  rt->sizeDelta = {200, 100};
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  auto* label = MakeElement("label", root->transform(), {0, 0, 0, 0});
  // MakeElement pins an element to the bottom-left corner. Spreading the anchors to opposite
  // corners with a zero sizeDelta stretches it over the whole canvas instead.
  label->anchorMin = {0, 0};
  label->anchorMax = {1, 1};
  label->pivot = {0.5f, 0.5f};
  label->anchoredPosition = {};
  label->sizeDelta = {};
  auto* img = label->gameObject()->AddComponent<Image>();
  img->color = {1, 0, 1, 1};
  const PixelBuffer p = Draw();
  EXPECT_TRUE(Near(Pixel(p, At({5, 2})), {255, 0, 255, 255}));
  EXPECT_TRUE(Near(Pixel(p, At({5.9f, 2.4f})), {255, 0, 255, 255}));
  EXPECT_TRUE(Near(Pixel(p, At({6.2f, 2})), C32(kBackground)));
}

TEST_F(RenderPixels, ParticlesAreDrawnWhilePlayingAndGoneAfterTheirLifetime) {
  MakeCamera();
  GameObject* go = world.CreateGameObject("burst");
  auto* ps = go->AddComponent<ParticleSystem>();
  // The component was added without a construction scope, so it may already have played with its
  // default settings. Clearing it leaves only the burst configured below.
  ps->Stop(true);
  // Without speed, and with constant size and colour, the particles stay on the origin as a solid
  // white patch, so the single pixel sampled there is reliable.
  ps->speedMin = ps->speedMax = 0;
  ps->sizeMin = ps->sizeMax = 2;
  ps->endSizeFactor = 1;
  ps->startColor = ps->endColor = {1, 1, 1, 1};
  ps->Play();
  EXPECT_TRUE(Near(Pixel(Draw(), At({0, 0})), {255, 255, 255, 255}));
  world.RunFor(1.1f);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_TRUE(Near(Pixel(Draw(), At({0, 0})), C32(kBackground)));
}

}  // namespace
