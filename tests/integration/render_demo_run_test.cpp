// The game executable on the rendering demo: headless it still saves the recorder's
// screenshots; in a window under Xvfb a real mouse drag (xdotool) moves the joystick's knob,
// and without a display it says so and points to --headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/render/pixel_buffer.h"
#include "run_binary.h"
#include "window_session.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::PixelBuffer;

bool Near(Color32 a, Color32 b, int t) {
  return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

std::vector<std::string> Shots(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class RenderDemoRun : public ::testing::Test {
 protected:
  engine::testing::TempFolder folder;
};

TEST_F(RenderDemoRun, HeadlessRunsSaveScreenshotsOfTheScene) {
  const auto r = integration::RunGame({"--headless", "--scene", "demo_render", "--seconds", "1.1", "--assets",
                                       integration::RepoAssets(), "--data-dir", folder / "data"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const fs::path shots = fs::path(folder / "data") / "ScreenshotFolder";
  EXPECT_EQ(Shots(shots), (std::vector<std::string>{"0030 shot.png", "0060 shot.png"}));
  auto png = PixelBuffer::LoadFile((shots / "0060 shot.png").string());
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 1920);  // the headless screen
  EXPECT_TRUE(Near(png->At(10, 10), {0x1A, 0x26, 0x40, 255}, 6));
  EXPECT_TRUE(Near(png->At(960 - 6 * 108, 540 - 2 * 108), {0xE0, 0x30, 0x30, 255}, 6));  // the rectangle
}

TEST_F(RenderDemoRun, InAWindowARealMouseDragMovesTheJoystick) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  // 1280x720 window: the UI scale is 2/3, so the joystick's 213-pixel base ends 53 pixels from
  // the right and bottom edges, centred at (1120, 560).
  integration::WindowSession window(folder.str());
  const bool started = window.Start({"--scene", "demo_render", "--seconds", "6", "--data-dir", folder / "data",
                                     "--assets", integration::RepoAssets()},
                                    "SDL_RENDER_DRIVER=software SDL_MOUSE_TOUCH_EVENTS=1");
  if (started) {
    // Drag only once the first screenshot is saved: on a slow machine it comes late.
    const fs::path firstShots = fs::path(folder / "data") / "ScreenshotFolder";
    for (int tries = 0; tries < 200 && Shots(firstShots).empty(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window.Xdotool(R"(sleep 0.2 mousemove --window $wid 1120 560 mousedown 1 sleep 0.1 \
          mousemove --window $wid 1200 560 sleep 0.1 mousemove --window $wid 1300 560)");
  }
  const int status = window.Finish(30);
  const std::string log = window.log();
  ASSERT_TRUE(started) << log;
  ASSERT_EQ(status, 0) << log;
  const fs::path shots = fs::path(folder / "data") / "ScreenshotFolder";
  const auto names = Shots(shots);
  ASSERT_GE(names.size(), 4u) << log;
  auto png = PixelBuffer::LoadFile((shots / names.back()).string());
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 1280);
  EXPECT_TRUE(Near(png->At(10, 10), {0x1A, 0x26, 0x40, 255}, 6));
  const Color32 orange{0xFF, 0x80, 0x20, 255};
  EXPECT_TRUE(Near(png->At(1222, 560), orange, 10)) << "knob not on the rim";
  EXPECT_FALSE(Near(png->At(1120, 560), orange, 40)) << "knob still in the middle";
  // The first picture, before the drag, has the knob in the middle.
  auto first = PixelBuffer::LoadFile((shots / names.front()).string());
  ASSERT_TRUE(first);
  EXPECT_TRUE(Near(first->At(1120, 560), orange, 10));
}

TEST_F(RenderDemoRun, WithoutADisplayTheGameSaysSoInOneLine) {
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                          integration::ShellQuote(RAGBRAWL_BINARY) + " --scene demo_render --seconds 1 --assets " +
                          integration::ShellQuote(integration::RepoAssets()) + " --data-dir " +
                          integration::ShellQuote(folder / "data") + " > /dev/null 2> " +
                          integration::ShellQuote(folder / "err");
  const int status = std::system(cmd.c_str());
  EXPECT_NE(status, 0);
  const std::string err = engine::testing::ReadFile(folder / "err");
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
