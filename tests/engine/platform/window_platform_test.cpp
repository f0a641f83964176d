// The SDL window backend on the offscreen video driver: opening, one window at a time, events
// into Input and the pointer queue, quitting; and the plain message when there is no display.
#include "engine/platform/window_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_window.h"
#include "engine/support/scoped_app_identity.h"
#include "engine/support/scoped_env.h"

using namespace engine;

namespace {

using ::engine::testing::ScopedEnv;

// Drives the window platform with synthetic window_events and checks what reaches Input,
// PointerEvents and AudioListener. Those three are static and shared between tests, so the fixture
// resets them and then opens a fresh 400x300 window. Events only wait in a queue until PumpEvents
// delivers them, so the tests queue, pump and then look at the result. The last two tests build
// their platform themselves, because one needs an app identity and the other needs creation to
// fail.
class WindowPlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    PointerEvents::Reset();
    AudioListener::Reset();
    WindowOptions o;
    o.width = 400;
    o.height = 300;
    o.paceFps = 0;
    o.vsync = false;
    std::string error;
    platform = CreateWindowPlatform(o, &error);
    ASSERT_TRUE(platform) << error;
  }
  // Members are initialised before SetUp runs, so the driver is chosen before the window opens.
  // Being declared above platform, it is also destroyed after it, and the window closes while the
  // variable is still in force.
  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  std::unique_ptr<Platform> platform;
};

TEST_F(WindowPlatform, OpensOneWindowTheSizeOfTheScreen) {
  EXPECT_TRUE(WindowIsOpen());
  EXPECT_FALSE(platform->headless());
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 300);
  std::string error;
  // The fixture's window is still open, so a second creation returns null and explains itself
  // through the error string.
  EXPECT_EQ(CreateWindowPlatform(WindowOptions{}, &error), nullptr);
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
  EXPECT_TRUE(platform->PumpEvents());
  platform->Present();  // nothing drawn: a black frame, no failure
  // Destroying the platform is what closes the window; the next test's SetUp depends on it, as
  // only one may be open.
  platform.reset();
  EXPECT_FALSE(WindowIsOpen());
}

TEST_F(WindowPlatform, KeysReachInputForOneFrame) {
  window_events::Key(KeyCode::Escape, true);
  ASSERT_TRUE(platform->PumpEvents());
  EXPECT_TRUE(Input::BackPressed());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  window_events::Key(KeyCode::Escape, false);
  ASSERT_TRUE(platform->PumpEvents());
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  // No event is queued here: the pump itself ends the one-frame GetKeyUp state.
  ASSERT_TRUE(platform->PumpEvents());
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(WindowPlatform, MouseAndFingersBecomePointerEventsInScreenPixels) {
  // Seven events go in and six come out, because motion with no button held moves the mouse but
  // makes no pointer event.
  window_events::MouseMotion({30, 40}, false);
  window_events::MouseButton({50, 60}, true);
  window_events::MouseMotion({70, 80}, true);
  window_events::Finger(4, {200, 150}, PointerPhase::Down);
  window_events::Finger(4, {210, 150}, PointerPhase::Move);
  window_events::MouseButton({70, 80}, false);
  window_events::Finger(4, {210, 150}, PointerPhase::Up);
  ASSERT_TRUE(platform->PumpEvents());
  const auto events = PointerEvents::TakeAll();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].id, PointerEvents::kMouse);
  EXPECT_EQ(events[0].phase, PointerPhase::Down);
  EXPECT_EQ(events[0].position, (Vector2{50, 60}));
  EXPECT_EQ(events[1].phase, PointerPhase::Move);
  EXPECT_EQ(events[2].id, 4);
  // Finger positions are expected scaled by dpiScale: 200 stays 200 at a scale of 1 and would be
  // 400 at 2.
  EXPECT_NEAR(events[2].position.x, 200 * Screen::dpiScale(), 0.5f);
  EXPECT_EQ(events[4].id, PointerEvents::kMouse);
  EXPECT_EQ(events[4].phase, PointerPhase::Up);
  EXPECT_EQ(events[5].phase, PointerPhase::Up);
  EXPECT_EQ(Input::mousePosition(), (Vector2{70, 80}));  // the mouse was pressed first
  EXPECT_TRUE(Input::GetMouseButtonUp());
}

TEST_F(WindowPlatform, PointerEventsNobodyTookAreDroppedAtTheNextPump) {
  window_events::MouseButton({5, 5}, true);
  ASSERT_TRUE(platform->PumpEvents());
  // The second pump discards the press because TakeAll was not called in between.
  ASSERT_TRUE(platform->PumpEvents());
  EXPECT_TRUE(PointerEvents::TakeAll().empty());
}

TEST_F(WindowPlatform, LosingTheFocusReleasesTheKeysAndPausesSoundUntilItReturns) {
  window_events::Key(KeyCode::D, true);
  ASSERT_TRUE(platform->PumpEvents());
  ASSERT_TRUE(Input::GetKey(KeyCode::D));
  window_events::Focus(false);
  // No release of D was queued, so the pump that handles the focus loss has to let go of the key
  // itself, or it would stay held.
  ASSERT_TRUE(platform->PumpEvents());
  EXPECT_TRUE(AudioListener::effectivelyPaused());
  EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "its up event is never seen";
  window_events::Focus(true);
  ASSERT_TRUE(platform->PumpEvents());
  EXPECT_FALSE(AudioListener::effectivelyPaused());
  AudioListener::Reset();
}

TEST_F(WindowPlatform, AskingToQuitEndsTheLoop) {
  // Quitting is only queued here; the loop learns of it from the false that PumpEvents returns.
  window_events::Quit();
  EXPECT_FALSE(platform->PumpEvents());
}

TEST(WindowTitle, IsTheAppsName) {
  // This test does not use the fixture, so it has to choose the offscreen driver itself.
  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  ::engine::testing::ScopedAppIdentity identity({"Sample Game", "samplegame"});
  std::string error;
  std::unique_ptr<Platform> platform = CreateWindowPlatform(&error);
  ASSERT_TRUE(platform) << error;
  EXPECT_STREQ(SDL_GetWindowTitle(sdl::ActiveWindow()->window), "Sample Game");
}

TEST(NoDisplay, SaysSoAndPointsToHeadless) {
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  std::string error;
  EXPECT_EQ(CreateWindowPlatform(&error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  // The whole message must fit on one line.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
