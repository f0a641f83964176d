// The rendering demo scene (assets/scenes/demo_render) end to end, headless and in a window:
// a drag on the joystick, then the screenshot recorder's picture, checked pixel by pixel for
// the background, sprites at their places, the title's text and the moved knob.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/files/data_folder.h"
#include "engine/platform/window_platform.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screenshot_recorder.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/support/scoped_env.h"
#include "engine/support/temp_folder.h"

using namespace rendertest;

namespace {

using ::engine::testing::ScopedEnv;

// Splits PATH at its colons and asks access() whether the program can be executed in each folder.
// It returns at the first hit.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // The <= lets the last entry be tried even when it is empty, and start = end + 1 then ends the
  // loop. For "/bin" (4 characters), end is 4 and start becomes 5, past the size.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

using DragFn = std::function<void(Vector2 from, Vector2 to)>;

// The tests hand RunAndCheck a platform and a way to drag. Everything after that is shared, so
// each backend is held to the same picture.
class DemoScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets root outlives a single test, so the old one is kept here and put back in
    // TearDown.
    previousAssets_ = Resources::assetsRoot();
    Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
    // The recorder's files land in this test's own temporary folder, and RunAndCheck checks the
    // path.
    SetDataFolder(data.str());
    Input::Reset();
    PointerEvents::Reset();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the setting stops naming the
    // temporary folder before that folder object goes away.
    SetDataFolder("");
    Resources::SetAssetsRoot(previousAssets_);
  }

  // Runs the scene on the platform, drags the joystick's knob to the right past its rim, and
  // checks the recorder's next picture.
  void RunAndCheck(Platform& platform, const DragFn& drag) {
    World world;
    ASSERT_TRUE(SceneManager::LoadSceneNow("demo_render"));
    // Events are pumped before the world steps, so a drag that came in through the window is there
    // for the same frame to use.
    auto frame = [&] {
      platform.PumpEvents();
      world.Frame(1.f / 60);
      platform.Present();
    };
    for (int i = 0; i < 5; ++i) frame();
    GameObject* stick = GameObject::Find("GUI/Joystick");
    GameObject* knob = GameObject::Find("GUI/Joystick/Knob");
    auto* recorder = FindObjectOfType<ScreenshotRecorder>();
    ASSERT_TRUE(stick && knob && recorder);
    // Measured before the drag and passed on to CheckPicture, which looks for the knob relative to
    // this rectangle.
    const Rect base = stick->GetComponent<RectTransform>()->screenRect();
    const Vector2 centre = base.center();
    EXPECT_NEAR(knob->GetComponent<RectTransform>()->screenRect().center().x, centre.x, 0.5f);
    // The target is a whole base width from the centre, so half a width beyond the rim. With a
    // base from 0 to 100 the pointer goes from 50 to 150, and the knob has to be held back at the
    // rim.
    drag(centre, centre + Vector2{base.width, 0});
    // Counted after the drag, so a picture taken earlier cannot end the wait. The loop gives up
    // after 40 frames, about 0.67 s of world time.
    const int before = recorder->shotsTaken();
    for (int i = 0; i < 40 && recorder->shotsTaken() == before; ++i) frame();
    ASSERT_GT(recorder->shotsTaken(), before) << "no screenshot after the drag";
    // No release is ever sent, so the stick is still held and its axis stays at full deflection.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-3f);

    const std::string file = recorder->lastShot();
    EXPECT_EQ(std::filesystem::path(file).parent_path(), data.path() / "ScreenshotFolder");
    auto shot = PixelBuffer::LoadFile(file);
    ASSERT_TRUE(shot) << file;
    // The checks below use screen coordinates as pixel indices, which only works when the picture
    // has exactly the screen's size.
    ASSERT_EQ(shot->width, Screen::width());
    ASSERT_EQ(shot->height, Screen::height());
    CheckPicture(*shot, base);
  }

  void CheckPicture(const PixelBuffer& shot, const Rect& base) {
    const Color32 background{0x1A, 0x26, 0x40, 255};
    EXPECT_TRUE(Near(shot.At(10, 10), background, 6)) << shot.At(10, 10);
    EXPECT_TRUE(Near(shot.At(shot.width - 10, shot.height / 3), background, 6));
    auto at = [&](Vector2 world) {
      const Vector3 s = Camera::main()->WorldToScreenPoint(world);
      return shot.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(at({-6, 2}), {0xE0, 0x30, 0x30, 255}, 6)) << at({-6, 2});  // the rectangle
    EXPECT_TRUE(Near(at({3, 2}), {0xF0, 0xD0, 0x20, 255}, 6)) << at({3, 2});    // the circle
    EXPECT_TRUE(Near(at({-3, 2}), {0x30, 0xC0, 0x50, 255}, 6)) << at({-3, 2});  // the rounded box
    // The title: plenty of light pixels inside its rectangle.
    const Rect title = GameObject::Find("GUI/Title")->GetComponent<RectTransform>()->screenRect();
    // A pixel counts as light when its red is above 150. The background's red is 0x1A, or 26, so
    // bare background adds nothing.
    int light = 0;
    for (int y = static_cast<int>(title.y); y < title.yMax(); ++y)
      for (int x = static_cast<int>(title.x); x < title.xMax(); ++x) light += shot.At(x, y).r > 150;
    EXPECT_GT(light, 200) << "no text in " << title.x << "," << title.y;
    // The knob (orange) sits on the base's right rim now; the base's centre shows the base.
    const Color32 orange{0xFF, 0x80, 0x20, 255};
    const Vector2 c = base.center();
    // Two pixels inside the right edge, so the sample stays on the base's rectangle and not on its
    // border.
    EXPECT_TRUE(Near(shot.At(static_cast<int>(base.xMax() - 2), static_cast<int>(c.y)), orange, 8))
        << shot.At(static_cast<int>(base.xMax() - 2), static_cast<int>(c.y));
    // The wide tolerance makes this check stricter: some colour channel must differ from orange by
    // more than 40.
    EXPECT_FALSE(Near(shot.At(static_cast<int>(c.x), static_cast<int>(c.y)), orange, 40))
        << shot.At(static_cast<int>(c.x), static_cast<int>(c.y));
  }

  // The same run through the SDL window backend on the current video driver.
  void RunInWindow(const std::string& driver) {
    // Set before the platform is created and declared ahead of it, so the variable holds until the
    // platform has been destroyed.
    ScopedEnv pixels("SDL_RENDER_DRIVER", "software");  // exact pixels
    WindowOptions options;
    options.width = 960;
    options.height = 540;
    options.vsync = false;
    options.paceFps = 0;
    std::string error;
    auto platform = CreateWindowPlatform(options, &error);
    ASSERT_TRUE(platform) << error;
    EXPECT_FALSE(platform->headless());
    // Makes sure the window really runs on the driver the test asked for, and not on another one.
    EXPECT_EQ(WindowVideoDriver(), driver);
    // Rectangles are in screen pixels while the window events take window units, hence the
    // division. At a scale of 2, pixel 400 is sent as 200.
    const float dpi = Screen::dpiScale();
    RunAndCheck(*platform, [&](Vector2 from, Vector2 to) {
      window_events::MouseButton(from / dpi, true);
      window_events::MouseMotion(to / dpi, true);
    });
  }

  engine::testing::TempFolder data;

 private:
  std::string previousAssets_;
};

TEST_F(DemoScene, HeadlessDrawsOffScreenForTheRecorder) {
  // There is no window to set the size here, so it is given by hand, the same 960 x 540 as in
  // RunInWindow.
  Screen::SetSize(960, 540);
  auto platform = CreateHeadlessPlatform();
  RunAndCheck(*platform, [](Vector2 from, Vector2 to) {
    PointerEvents::Down(3, from);
    PointerEvents::Move(3, to);
  });
}

TEST_F(DemoScene, InAWindowOnTheOffscreenVideoDriver) {
  // SDL reads this variable when its video starts, so it has to be set before RunInWindow creates
  // the window.
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  RunInWindow("offscreen");
}

TEST_F(DemoScene, InAWindowUnderXvfb) {
  // The first variable marks the inner run, which must use the display and never start another
  // child. An empty DISPLAY counts as none.
  if (std::getenv("RAGBRAWL_XVFB_CHILD") || (std::getenv("DISPLAY") && *std::getenv("DISPLAY"))) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    RunInWindow("x11");
    return;
  }
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "neither xvfb-run nor a display";
  // Run this very test again inside a virtual X server.
  const std::string log = data / "xvfb.log";
  // The process id is filled in here, so the path leads to this test program. /proc/self/exe would
  // name whichever process opened it. The filter keeps the child to this one test, and both its
  // output streams go to the log.
  const std::string cmd = "RAGBRAWL_XVFB_CHILD=1 xvfb-run -a -s '-screen 0 1280x800x24' /proc/" +
                          std::to_string(getpid()) + "/exe --gtest_filter=DemoScene.InAWindowUnderXvfb > '" + log +
                          "' 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string output = engine::testing::ReadFile(log);
  EXPECT_EQ(status, 0) << output;
  // Exit status 0 is not enough: a child that skipped the test, or whose filter matched nothing,
  // would also exit with 0.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
