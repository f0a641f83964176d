// Shared by the render and UI tests: a world drawn off-screen at a small size, and builders
// for cameras, sprites and UI elements.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/render/camera.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
// The casts print the channels as numbers, since byte-sized ones would come out as characters. It
// sits in Color32's namespace so that gtest's failure messages can find it.
inline std::ostream& operator<<(std::ostream& os, Color32 c) {
  return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine

namespace rendertest {

using namespace engine;

// Compares each colour channel on its own and ignores alpha. With the default tolerance {252, 3,
// 0} is near {255, 0, 0}, but {251, 0, 0} is not.
inline bool Near(Color32 a, Color32 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline Color32 C32(Color c) { return Color32::From(c); }

constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With MakeCamera's default size of 5 the view is 10 units high, so 180 rows give 18 pixels a
    // unit.
    Screen::SetSize(320, 180);
    Input::Reset();
    PointerEvents::Reset();
  }

  Camera* MakeCamera(float size = 5, Vector2 at = {}, Color background = kBackground) {
    GameObject* go = world.CreateGameObject("Main Camera");
    // The tests reach the camera through Camera::main(), which goes by this tag.
    go->tag = "MainCamera";
    go->transform()->SetPosition({at.x, at.y, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = background;
    return cam;
  }

  // The sprite is returned so that a test can still turn, flip, hide or re-dress it before
  // drawing.
  SpriteRenderer* MakeSprite(SpriteShape shape, Vector2 size, Vector2 at, Color color, int order = 0) {
    GameObject* go = world.CreateGameObject("Sprite");
    go->transform()->SetPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::MakeShape(shape, size);
    sr->color = color;
    sr->sortingOrder = order;
    return sr;
  }

  // An overlay canvas at 1:1 scale (a reference resolution equal to the screen).
  Canvas* MakeCanvas(int sortingOrder = 0) {
    GameObject* go = world.CreateGameObject("Canvas");
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    // The screen size is read once, here. A test that resizes the screen afterwards no longer has
    // a 1:1 canvas.
    c->referenceResolution = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    c->sortingOrder = sortingOrder;
    return c;
  }

  // A UI element with its rectangle given in canvas units from the canvas's bottom-left.
  RectTransform* MakeElement(const std::string& name, Transform* parent, Rect r) {
    GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    // With both anchors and the pivot at the bottom-left corner, the position is simply the
    // rectangle's corner and sizeDelta its size. Pixel rows count from the top: {0, 100, 100, 40}
    // covers canvas heights 100 to 140, which are rows 40 to 80 of 180.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = r.min();
    rt->sizeDelta = r.size();
    return rt;
  }

  Image* MakeImage(const std::string& name, Transform* parent, Rect r, Color color) {
    auto* img = MakeElement(name, parent, r)->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
  }

  // Draws one frame off-screen and returns it.
  PixelBuffer Draw() {
    RenderSystem& rs = RenderSystem::Of(world);
    // The request has to come before the frame, because a headless frame is drawn only when pixels
    // were asked for.
    rs.RequestPixels();
    // This is a real step of 1/60 s, so each Draw also moves particles, animations and settling
    // text along.
    world.Frame(1.f / 60.f);
    return rs.pixels();
  }

  World world;
};

}  // namespace rendertest
