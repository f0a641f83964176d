// Camera: world <-> viewport and screen points at several sizes, positions and screen
// shapes, and which camera is the main one.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// Checks how an orthographic Camera maps world points to viewport and screen coordinates, and
// which camera counts as the main one. Each table row sets a screen size, a camera size and
// position, and a world point with the viewport point it should reach; the fixture builds that
// camera and the test maps there and back. Screen is static and shared, so the mapping tests set
// its size before they convert anything. The last test changes tags, enabled states and active
// objects in one World and asks for the main camera after each change.
struct ViewportCase {
  int screenW, screenH;
  float size;
  Vector2 camera;
  Vector3 world;
  Vector3 viewport;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row, so it
// must stay in the same namespace as ViewportCase.
void PrintTo(const ViewportCase& c, std::ostream* os) {
  *os << c.screenW << "x" << c.screenH << " size " << c.size << " point " << c.world.x << "," << c.world.y;
}

class WorldToViewport : public ::testing::TestWithParam<ViewportCase> {
 protected:
  // The camera sits at z = -10, which the depth check in the test relies on. The World member
  // holds the object, so the returned pointer is for use only while the fixture lives.
  Camera* Make(const ViewportCase& c) {
    Screen::SetSize(c.screenW, c.screenH);
    GameObject* go = world.CreateGameObject("cam");
    go->transform()->SetPosition({c.camera.x, c.camera.y, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    return cam;
  }
  World world;
};

TEST_P(WorldToViewport, MapsTheViewToZeroOneAndBack) {
  const ViewportCase& c = GetParam();
  Camera* cam = Make(c);
  const Vector3 v = cam->WorldToViewportPoint(c.world);
  EXPECT_NEAR(v.x, c.viewport.x, 1e-5f);
  EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
  EXPECT_NEAR(v.z, c.world.z + 10, 1e-5f);  // distance in front of the camera at z = -10
  // The way back takes the computed depth as well, so z is recovered too. The tolerance is wider
  // here because an error in viewport units is multiplied by the size of the view.
  const Vector3 back = cam->ViewportToWorldPoint(v);
  EXPECT_NEAR(back.x, c.world.x, 1e-4f);
  EXPECT_NEAR(back.y, c.world.y, 1e-4f);
  EXPECT_NEAR(back.z, c.world.z, 1e-4f);
}

// Half the view's height is the size, and half its width is the size times the screen's width over
// its height. On 1080x1920 at size 8 the half width is 8 * 1080 / 1920 = 4.5, so a point 4.5 right
// of the camera lands on x = 1. The expected z is left out because the test derives it from the
// world point.
INSTANTIATE_TEST_SUITE_P(Cases, WorldToViewport,
                         ::testing::Values(
                             // 16:9, size 5: the view is 10 high and 17.78 wide around the camera.
                             ViewportCase{1920, 1080, 5, {0, 0}, {0, 0, 0}, {0.5f, 0.5f}},
                             ViewportCase{1920, 1080, 5, {0, 0}, {0, 5, 0}, {0.5f, 1}},
                             ViewportCase{1920, 1080, 5, {0, 0}, {-8.888889f, -5, 0}, {0, 0}},
                             ViewportCase{1920, 1080, 5, {2, 1}, {2, 1, 3}, {0.5f, 0.5f}},
                             // Zoomed in (size 2) the same point lies further out; zoomed out (20) nearer the middle.
                             ViewportCase{1920, 1080, 2, {0, 0}, {1, 1, 0}, {0.5f + 1 / (2 * 2 * 16.f / 9), 0.75f}},
                             ViewportCase{1920, 1080, 20, {0, 0}, {1, 1, 0}, {0.5f + 1 / (2 * 20 * 16.f / 9), 0.525f}},
                             // The battle camera's check: 0.7 across is where "still well inside" ends.
                             ViewportCase{
                                 1920, 1080, 16, {0, 0}, {0.2f * 2 * 16 * 16.f / 9, 0.2f * 32, 0}, {0.7f, 0.7f}},
                             // A square screen and a tall one.
                             ViewportCase{500, 500, 4, {0, 0}, {4, -4, 0}, {1, 0}},
                             ViewportCase{1080, 1920, 8, {10, 0}, {10 + 4.5f, 0, 0}, {1, 0.5f}},
                             // Off-screen points map outside 0..1.
                             ViewportCase{1920, 1080, 5, {0, 0}, {0, -10, 0}, {0.5f, -0.5f}}));

TEST(CameraScreen, ScreenPointsAreTopLeftPixelsLikeThePointer) {
  World world;
  Screen::SetSize(800, 600);
  auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
  cam->orthographicSize = 3;  // 100 pixels per unit
  const Vector3 centre = cam->WorldToScreenPoint({0, 0, 2});
  EXPECT_NEAR(centre.x, 400, 1e-3f);
  EXPECT_NEAR(centre.y, 300, 1e-3f);
  EXPECT_NEAR(centre.z, 2, 1e-6f);
  // World y points up and screen y points down, so one unit up from the centre is 300 - 100 = 200.
  const Vector3 upRight = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_NEAR(upRight.x, 500, 1e-3f);
  EXPECT_NEAR(upRight.y, 200, 1e-3f);
  // Pixel (0, 600) is the bottom left corner, 400 and 300 pixels from the centre, which is 4 units
  // left and 3 down.
  const Vector3 w = cam->ScreenToWorldPoint({0, 600, 0});
  EXPECT_NEAR(w.x, -4, 1e-5f);
  EXPECT_NEAR(w.y, -3, 1e-5f);
}

TEST(CameraMain, PrefersTheFirstEnabledTaggedCameraThenTheFirstEnabledOne) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* plain = world.CreateGameObject("plain")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), plain);
  GameObject* taggedGo = world.CreateGameObject("tagged");
  taggedGo->tag = "MainCamera";
  auto* tagged = taggedGo->AddComponent<Camera>();
  GameObject* laterGo = world.CreateGameObject("later");
  laterGo->tag = "MainCamera";
  auto* later = laterGo->AddComponent<Camera>();
  // The plain camera was made first, yet the tag outranks it; between the two tagged cameras the
  // earlier one wins.
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), later);
  // Deactivating the object rules its camera out just as disabling the component did above, which
  // leaves only the untagged camera.
  laterGo->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  Destroy(plain->gameObject());
  // The check waits for a whole frame, so it does not depend on whether Destroy acts at once. The
  // two remaining cameras are disabled or inactive, so there is no main camera.
  world.Frame(1.f / 60);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabling the component is enough to make it the main camera again; nothing has to be created
  // or tagged anew.
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
}

}  // namespace
