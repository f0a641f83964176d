// A hot-plugged pad end to end, through SDL's own virtual joystick: SDL reports it, the input
// module opens it, its stick steers player one, vibration rumbles it, unplugging lets go.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/device.h"

using namespace engine;

namespace {

// Runs the input module against a virtual pad that SDL itself reports, so opening, steering,
// rumble and removal take the real event path. The fixture starts the module, Attach plugs the pad
// in, and Pump carries SDL's queued events to HandleSdlInputEvent. Input shows a change to the pad
// only after a Pump. Rumble goes the other way: Device::Vibrate ends in RecordRumble, which counts
// the calls in the fixture's Rumbles.
struct Rumbles {
  int count = 0;
  Uint16 low = 0, high = 0;
};

int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* r = static_cast<Rumbles*>(userdata);
  ++r->count;
  r->low = low, r->high = high;
  return 0;
}

// Polls until the queue is empty, so events queued while another is handled are taken in the same
// call.
void Pump() {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleSdlInputEvent(e);
}

struct VirtualGamepadTest : ::testing::Test {
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // no window holds the focus here
    ResetSdlInput();
    Input::Reset();
    ASSERT_TRUE(InitSdlInput());
  }
  void TearDown() override {
    ShutdownSdlInput();
    ResetSdlInput();
    Input::Reset();
  }

  int Attach(const char* name) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = name;
    // SDL hands this pointer back to RecordRumble, so the fixture has to outlive the attached pad.
    d.userdata = &rumbles;
    d.Rumble = &RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&d);
    Pump();
    return index;
  }
  // Turns the device index into an instance id, then looks it up among the joysticks already open.
  // It opens nothing itself, so null means the module did not open the pad.
  static SDL_Joystick* Opened(int index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }

  Rumbles rumbles;
};

TEST_F(VirtualGamepadTest, PluggedPadSteersRumblesAndLetsGoWhenUnplugged) {
  Debug::Capture log;
  const int index = Attach("Test Pad");
  ASSERT_GE(index, 0) << SDL_GetError();
  EXPECT_EQ(connectedGamepads(), 1);
  EXPECT_TRUE(log.Contains("gamepad: Test Pad is player 1"));
  SDL_Joystick* pad = Opened(index);
  ASSERT_NE(pad, nullptr) << "the input module opened the pad";

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  Pump();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  Pump();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));

  Device::Vibrate(150);
  EXPECT_EQ(rumbles.count, 1);
  EXPECT_GT(rumbles.low, 0);
  EXPECT_FALSE(log.Contains("vibrate")) << "a pad rumbles instead of the log line";

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  Pump();
  EXPECT_EQ(connectedGamepads(), 0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  // With no pad left, vibration falls back to the log line that was absent after the first call.
  Device::Vibrate(150);
  EXPECT_TRUE(log.Contains("vibrate"));
}

}  // namespace
