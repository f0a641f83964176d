// Keyboard and gamepad events, synthesised as SDL would send them, turned into axes and keys.
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/input/input.h"

using namespace engine;

namespace {

// Builds SDL events by hand, passes them to HandleSdlInputEvent and checks what Input then reports
// as axes and keys. No test here calls InitSdlInput, so a pad exists only as the id its events
// carry, and the module has to learn of it from them. Key and pad state outlives a single test, so
// the fixture clears the SDL side and Input before and after each one. Input::BeginFrame marks the
// frame boundary: presses reported by GetKeyDown end there, while held keys stay down until a
// release, an unplugged pad or a lost focus.
SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = code;
  return e;
}

// The value comes as an int so callers can write the raw range -32768 to 32767; a number outside
// it would not survive the cast to Sint16.
SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value);
  return e;
}

SDL_Event Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event Unplugged(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  // A removal carries the instance id, the same id as in the axis and button events, so the module
  // can match it to the pad it knows.
  e.cdevice.which = pad;
  return e;
}

void Send(const SDL_Event& e) { HandleSdlInputEvent(e); }

// SDL sends each stick axis as its own event, so one position takes two. Between them the module
// sees the new x with the old y, so check axes only after both.
void Stick(SDL_JoystickID pad, int x, int y) {
  Send(Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, x));
  Send(Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, y));
}

struct SdlInputTest : ::testing::Test {
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  // The axis table also calls this before each row, because a row presses its keys and never
  // releases them.
  static void Clear() {
    ResetSdlInput();
    Input::Reset();
  }
};

TEST_F(SdlInputTest, KeyboardSteersBothPlayersAndOppositeKeysCancel) {
  struct Case {
    std::initializer_list<SDL_Scancode> held;
    float h, v, h2, v2;
  };
  // A and D give -1 and +1, which meet at 0. In the row W, S, D the vertical pair cancels while D
  // still gives 1, so cancelling on one axis leaves the other alone.
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{SDL_SCANCODE_D}, 1, 0, 0, 0},
      {{SDL_SCANCODE_A}, -1, 0, 0, 0},
      {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0, 0, 0},
      {{SDL_SCANCODE_W}, 0, 1, 0, 0},
      {{SDL_SCANCODE_S}, 0, -1, 0, 0},
      {{SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_D}, 1, 0, 0, 0},
      {{SDL_SCANCODE_RIGHT}, 0, 0, 1, 0},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0, 0, 0},
      {{SDL_SCANCODE_UP}, 0, 0, 0, 1},
      {{SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, 0, 0, -1, -1},
      {{SDL_SCANCODE_A, SDL_SCANCODE_W, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}, -1, 1, 1, -1},
  };
  for (const Case& c : cases) {
    Clear();
    for (SDL_Scancode k : c.held) Send(Key(k, true));
    // An empty row prints "-", because begin() of an empty list must not be dereferenced.
    const std::string label = "case with " + std::to_string(c.held.size()) + " keys, first " +
                              (c.held.size() ? SDL_GetScancodeName(*c.held.begin()) : "-");
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.h) << label;
    EXPECT_EQ(Input::GetAxis("Vertical"), c.v) << label;
    EXPECT_EQ(Input::GetAxis("Horizontal2"), c.h2) << label;
    EXPECT_EQ(Input::GetAxis("Vertical2"), c.v2) << label;
  }
}

TEST_F(SdlInputTest, ReleasingOneOfTwoOppositeKeysLeavesTheOther) {
  Send(Key(SDL_SCANCODE_A, true));
  Send(Key(SDL_SCANCODE_D, true));
  // D goes down last and comes up first, so the axis has to follow the keys still held: both give
  // 0, then A alone gives -1.
  Send(Key(SDL_SCANCODE_D, false));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  Send(Key(SDL_SCANCODE_A, false));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(SdlInputTest, KeysReachInputAndRepeatsAreNotNewPresses) {
  // Return and keypad Enter share one KeyCode, so each row starts from a cleared state to show
  // that its own scancode does the work.
  const std::pair<SDL_Scancode, KeyCode> keys[] = {
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDL_SCANCODE_RETURN, KeyCode::Return}, {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
      {SDL_SCANCODE_F11, KeyCode::F11},       {SDL_SCANCODE_AC_BACK, KeyCode::Back},
      {SDL_SCANCODE_PAUSE, KeyCode::Pause}};
  for (auto [code, key] : keys) {
    Clear();
    Send(Key(code, true));
    EXPECT_TRUE(Input::GetKeyDown(key)) << SDL_GetScancodeName(code);
    // Ends the frame of the first press. Without it GetKeyDown below would still report that press
    // and the repeat would prove nothing.
    Input::BeginFrame();
    Send(Key(code, true, true));
    EXPECT_TRUE(Input::GetKey(key));
    EXPECT_FALSE(Input::GetKeyDown(key)) << "a key repeat is not a new press";
    Send(Key(code, false));
    EXPECT_TRUE(Input::GetKeyUp(key));
  }
}

TEST_F(SdlInputTest, BackKeyIsEscapeOrThePlatformBackKey) {
  Send(Key(SDL_SCANCODE_AC_BACK, true));
  EXPECT_TRUE(Input::BackPressed());
  Input::BeginFrame();
  // The back key is still held here, so BackPressed reports the press and not the hold.
  EXPECT_FALSE(Input::BackPressed());
  Send(Key(SDL_SCANCODE_ESCAPE, true));
  EXPECT_TRUE(Input::BackPressed());
  Send(Key(SDL_SCANCODE_Q, true));  // not a game key
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(SdlInputTest, GamepadStickHasARadialDeadZoneAndReachesFullTravel) {
  // The expected values below are worked out from 0.25, so another default stops the test here.
  ASSERT_EQ(gamepadDeadZone(), 0.25f);
  struct Case {
    int x, y;  // raw SDL values, y down
    float h, v;
  };
  // The travel past the dead zone is stretched back to 0..1: half travel gives 0.25 / 0.75 =
  // 0.333. The axis therefore grows from 0 at the edge of the zone instead of jumping to 0.25.
  const float third = (0.5f - 0.25f) / 0.75f;
  // The length is hypot(0.2, 0.2) = 0.283, just past 0.25. Rescaled it is 0.044, and its share on
  // each axis is about 0.031.
  const float diagonal = (std::hypot(0.2f, 0.2f) - 0.25f) / 0.75f / std::sqrt(2.f);
  // The zone is tested on the length of the stick vector: -6000, 3000 is about 0.205 of the
  // travel, so still dead. The full corner has a raw length of 1.41, which is limited to 1 and
  // leaves 0.707 per axis.
  const Case cases[] = {
      {0, 0, 0, 0},
      {6553, 0, 0, 0},  // 0.2 of the travel: inside the dead zone
      {-6000, 3000, 0, 0},
      {32767, 0, 1, 0},
      {-32768, 0, -1, 0},
      {0, -32767, 0, 1},  // stick pushed up
      {0, 32767, 0, -1},
      {16384, 0, third, 0},               // half travel, rescaled past the dead zone
      {6553, -6553, diagonal, diagonal},  // each axis alone would be dead; together they are not
      {32767, 32767, 1 / std::sqrt(2.f), -1 / std::sqrt(2.f)},
  };
  for (const Case& c : cases) {
    Stick(7, c.x, c.y);
    // 16384 / 32767 is slightly above one half, so the results are compared with a tolerance.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.h, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.v, 1e-4) << c.x << "," << c.y;
  }
  SetGamepadDeadZone(0.f);
  Stick(7, 6553, 0);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.2f, 1e-4) << "no dead zone";
}

TEST_F(SdlInputTest, PadsTakePlayersInOrderAndKeepThemUntilUnplugged) {
  Stick(10, 32767, 0);       // first pad seen: player one
  Stick(11, -32768, 0);      // second: player two
  Stick(12, 32767, -32767);  // third: no player to steer
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_EQ(Input::GetAxis("Horizontal2"), -1);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(connectedGamepads(), 3);

  Send(Unplugged(10));
  // Pad 12 is still held fully right, so the 0 also shows that a waiting pad does not move up into
  // the freed place.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0) << "an unplugged pad lets go of its stick";
  EXPECT_EQ(Input::GetAxis("Horizontal2"), -1) << "player two keeps its pad";
  Stick(13, 0, 32767);  // a new pad takes the free first player
  EXPECT_EQ(Input::GetAxis("Vertical"), -1);
  Send(Unplugged(99));  // unknown: ignored
  // Pads 11, 12 and 13 remain; removing an id that was never seen must not lower the count.
  EXPECT_EQ(connectedGamepads(), 3);
}

TEST_F(SdlInputTest, DpadOverridesTheStick) {
  // Half travel on both axes has length 0.707, which rescales to about 0.43 on each axis: right
  // and down.
  Stick(3, 16384, 16384);
  Send(Button(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_LT(Input::GetAxis("Vertical"), 0) << "the other axis still follows the stick";
  Send(Button(3, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
  EXPECT_GT(Input::GetAxis("Horizontal"), 0) << "left and right cancel: back to the stick";
  EXPECT_LT(Input::GetAxis("Horizontal"), 1);
}

TEST_F(SdlInputTest, PadButtonsPressKeysSharedWithTheKeyboard) {
  Send(Button(4, SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Send(Key(SDL_SCANCODE_SPACE, true));
  // Two sources hold Space at once, so the key goes up only when the last of them lets go.
  Send(Button(4, SDL_CONTROLLER_BUTTON_A, false));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "the keyboard still holds Space";
  Send(Key(SDL_SCANCODE_SPACE, false));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));

  for (auto button : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}) {
    Input::BeginFrame();
    Send(Button(4, button, true));
    EXPECT_TRUE(Input::BackPressed()) << SDL_GameControllerGetStringForButton(button);
    Send(Button(4, button, false));
  }
  Input::BeginFrame();
  Send(Button(4, SDL_CONTROLLER_BUTTON_START, true));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Pause)) << "Start pauses a battle";
  EXPECT_FALSE(Input::BackPressed()) << "Start is not back: on the title it must not open the exit panel";
  Send(Button(4, SDL_CONTROLLER_BUTTON_START, false));
  Send(Button(4, SDL_CONTROLLER_BUTTON_X, true));  // not a game key
  Send(Button(4, SDL_CONTROLLER_BUTTON_B, true));
  // B is still down and no button-up event follows, so the removal itself has to release Back.
  Send(Unplugged(4));
  EXPECT_FALSE(Input::GetKey(KeyCode::Back)) << "unplugging releases the pad's keys";
}

TEST_F(SdlInputTest, LosingFocusReleasesEverything) {
  Send(Key(SDL_SCANCODE_D, true));
  Send(Key(SDL_SCANCODE_UP, true));
  Stick(5, 0, 32767);
  Send(Button(5, SDL_CONTROLLER_BUTTON_A, true));
  Input::BeginFrame();
  OnWindowFocus(false);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  for (const char* axis : {"Horizontal", "Vertical", "Horizontal2", "Vertical2"})
    EXPECT_EQ(Input::GetAxis(axis), 0) << axis;
  OnWindowFocus(true);
  // No key-up was ever sent for D. This counts as a new press only because losing the focus
  // dropped the held state.
  Send(Key(SDL_SCANCODE_D, true));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D)) << "keys work again after the focus returns";
}

TEST_F(SdlInputTest, KeyboardAndPadOnOneAxisGiveTheStrongerValue) {
  Stick(6, 16384, 0);
  Send(Key(SDL_SCANCODE_A, true));
  // The stick alone gives 0.333. The larger magnitude wins, so the result is -1 and not the sum
  // -0.667.
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  Send(Key(SDL_SCANCODE_A, false));
  EXPECT_NEAR(Input::GetAxis("Horizontal"), (0.5f - 0.25f) / 0.75f, 1e-4);
}

TEST_F(SdlInputTest, RumbleNeedsAnOpenedPad) {
  Stick(8, 100, 0);  // seen by its input only: no controller handle to rumble
  EXPECT_FALSE(RumbleFirstGamepad(100));
}

}  // namespace
