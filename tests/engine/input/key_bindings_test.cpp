// Key bindings: rebinding, swapping, refusing, the stored text (strict, a damaged one falls back
// with one warning), reset, taking the next key for a rebind, and the keys steering through them.
#include "engine/input/key_bindings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

using namespace engine;

namespace {

// The complete stored form with its eleven entries, in the order Format writes them. A test below
// appends a semicolon to it and expects the complaint about entry 12.
const std::string kDefaults =
    "Up=W;Down=S;Left=A;Right=D;Up2=Up;Down2=Down;Left2=Left;Right2=Right;PadSubmit=Pad A;PadBack=Pad B;"
    "PadPause=Pad Start";

struct KeyBindingsTest : ::testing::Test {
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  // Bindings, capture and input state are static and outlive a test. Clearing before and after
  // keeps a failed test from leaving a held key or a waiting capture to the next one.
  static void Clear() {
    KeyBindings::CancelCapture();
    KeyBindings::ResetDefaults();
    ResetSdlInput();
    Input::Reset();
  }
};

// Starts a new frame first, so GetKeyDown afterwards speaks of this press and not an older one.
// The key stays held until Release. A failed ASSERT leaves only this helper, and the test goes on.
void Press(const std::string& key) {
  Input::BeginFrame();
  ASSERT_TRUE(KeyBindings::Feed(key, true)) << key;
}

void Release(const std::string& key) {
  Input::BeginFrame();
  ASSERT_TRUE(KeyBindings::Feed(key, false)) << key;
}

TEST_F(KeyBindingsTest, BindSwapsOrRefusesAndResetBringsTheDefaultsBack) {
  EXPECT_EQ(KeyBindings::Format(), kDefaults);
  EXPECT_TRUE(KeyBindings::IsDefault());
  struct Case {
    const char* action;
    const char* key;
    KeyBindings::Result result;
    const char* other;  // swapped with, or the refusal's words
    const char* after;  // the action's key afterwards
  };
  using R = KeyBindings::Result;
  // The rows run in order on the same bindings, and later ones rely on earlier ones: the refusals
  // for Up expect "Up" because the third row put it there. Binding an action to the key it already
  // has, as "l" does, counts as Bound and not as a swap. After a refusal the action keeps its key,
  // and an unknown action has an empty one.
  const Case cases[] = {
      {"Right2", "L", R::Bound, "", "L"},
      {"Right2", "l", R::Bound, "", "L"},     // SDL's name, whatever the case
      {"Up", "Up", R::Swapped, "Up2", "Up"},  // Up2 takes W
      {"Left", "Left Shift", R::Bound, "", "Left Shift"},
      {"Down", ";", R::Bound, "", ";"},  // stored escaped
      {"Up", "Escape", R::Refused, "Escape is kept for the menus", "Up"},
      {"Up", "Return", R::Refused, "Return is kept for the menus", "Up"},
      {"Up", "Pad A", R::Refused, "press a key on the keyboard", "Up"},
      {"PadBack", "J", R::Refused, "press a button on the pad", "Pad B"},
      {"PadBack", "Pad Z", R::Refused, "\"Pad Z\" is no pad button", "Pad B"},
      {"Up", "NoSuchKey", R::Refused, "\"NoSuchKey\" is no key", "Up"},
      {"Jump", "J", R::Refused, "no action \"Jump\"", ""},
      {"PadSubmit", "Pad B", R::Swapped, "PadBack", "Pad B"},  // PadBack takes Pad A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " <- " + c.key);
    std::string other, why;
    EXPECT_EQ(KeyBindings::Bind(c.action, c.key, &other, &why), c.result);
    // One column serves two outputs: the reason if the binding was refused, otherwise the action
    // swapped with, which is empty for a plain binding.
    EXPECT_EQ(c.result == R::Refused ? why : other, c.other);
    EXPECT_EQ(KeyBindings::KeyOf(c.action), c.after);
  }
  EXPECT_EQ(KeyBindings::KeyOf("Up2"), "W");
  EXPECT_EQ(KeyBindings::KeyOf("PadBack"), "Pad A");
  const std::string changed = KeyBindings::Format();
  // The semicolon separates entries, so as a key it is written as %3B, its ASCII code in
  // hexadecimal.
  EXPECT_EQ(changed,
            "Up=Up;Down=%3B;Left=Left Shift;Right=D;Up2=W;Down2=Down;Left2=Left;Right2=L;PadSubmit=Pad B;"
            "PadBack=Pad A;PadPause=Pad Start");
  const int before = KeyBindings::generation();
  KeyBindings::ResetDefaults();
  EXPECT_TRUE(KeyBindings::IsDefault());
  EXPECT_NE(KeyBindings::generation(), before) << "labels redraw";
  std::string error;
  // Parsed after the reset, so the bindings compared next can only come from the text.
  ASSERT_TRUE(KeyBindings::Parse(changed, &error)) << error;
  EXPECT_EQ(KeyBindings::Format(), changed) << "the stored text reads back as it was";
}

TEST_F(KeyBindingsTest, DamagedStoredTextFallsBackToTheDefaultsWithOneWarning) {
  // Errors inside an entry come before missing actions: "Up=W;Up=S" lacks most actions too, but is
  // reported for the repeated Up. For "Up=W;Down=S" the first action without a key, in stored
  // order, is named.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"garbage", "entry 1: expected action=key, got \"garbage\""},
      {"Up=W;Down=S", "no key for Left"},
      {"Up=W;Up=S", "entry 2: Up is bound twice"},
      {"Up=W;Down=W", "entry 2: W does both Up and Down"},
      {"Up=Hyperdrive", "entry 1: Up: \"Hyperdrive\" is no key"},
      {"Up=Escape", "entry 1: Up: Escape is kept for the menus"},
      {"PadBack=J", "entry 1: PadBack: press a button on the pad"},
      {"Fly=W", "entry 1: no action \"Fly\""},
      {"Up=%4", "entry 1: a bad %-escape in \"Up=%4\""},
      {kDefaults + ";", "entry 12: expected action=key, got \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Moves one key off its default, so the two outcomes can be told apart: Parse must leave L in
    // place, Load must bring the defaults back. Load undoes it, so each round binds it again.
    KeyBindings::Bind("Right2", "L", nullptr, nullptr);
    std::string error;
    EXPECT_FALSE(KeyBindings::Parse(c.text, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(KeyBindings::KeyOf("Right2"), "L") << "a refused text changes nothing";
    Debug::Capture log;
    KeyBindings::Load(c.text, "the preference KEY_BINDINGS");
    EXPECT_TRUE(KeyBindings::IsDefault());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"KEY_BINDINGS is damaged", c.error, "using the default keys"}));
  }
  Debug::Capture log;
  KeyBindings::Load("", "the preference KEY_BINDINGS");  // never stored: defaults, no word
  EXPECT_TRUE(KeyBindings::IsDefault());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(KeyBindingsTest, BoundKeysSteerAndTheMenusKeepTheArrows) {
  // Steering and menus are two separate paths. The axis follows the binding, while KeyCode::Right
  // follows the arrow key itself, so the menus still work after the arrows are given away.
  ASSERT_EQ(KeyBindings::Bind("Right2", "L", nullptr, nullptr), KeyBindings::Result::Bound);
  Press("L");
  EXPECT_EQ(Input::GetAxis("Horizontal2"), 1.f);
  EXPECT_FALSE(Input::GetKey(KeyCode::Right)) << "L is no menu key";
  Release("L");
  Press("Right");
  EXPECT_EQ(Input::GetAxis("Horizontal2"), 0.f) << "the arrow no longer steers";
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Right)) << "but still moves the menu focus";
  Release("Right");
  // Swapped: the arrow now steers the other player.
  ASSERT_EQ(KeyBindings::Bind("Up", "Up", nullptr, nullptr), KeyBindings::Result::Swapped);
  Press("Up");
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);
  EXPECT_EQ(Input::GetAxis("Vertical2"), 0.f);
  Release("Up");
  Press("W");
  // The swap gave W to Up2, so W now moves the second axis.
  EXPECT_EQ(Input::GetAxis("Vertical2"), 1.f);
  Release("W");
}

TEST_F(KeyBindingsTest, PadButtonsPressTheirBoundKeys) {
  ASSERT_EQ(KeyBindings::Bind("PadSubmit", "Pad X", nullptr, nullptr), KeyBindings::Result::Bound);
  Press("Pad X");
  // The pad button arrives as a key: PadSubmit presses Space, and PadPause presses Pause.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Release("Pad X");
  Press("Pad A");
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "A is bound to nothing now";
  Release("Pad A");
  Press("Pad Back");
  EXPECT_TRUE(Input::BackPressed()) << "the Back button stays a back key while nothing has it";
  Release("Pad Back");
  // A button let go after a rebind releases the key its press held.
  Press("Pad Start");
  EXPECT_TRUE(Input::GetKey(KeyCode::Pause));
  // Rebinds while the button is still down. A release that looked up the current binding would
  // find nothing for Pad Start and leave Pause held, so the press has to remember which key it
  // pressed.
  ASSERT_EQ(KeyBindings::Bind("PadPause", "Pad Y", nullptr, nullptr), KeyBindings::Result::Bound);
  Release("Pad Start");
  EXPECT_FALSE(Input::GetKey(KeyCode::Pause));
}

TEST_F(KeyBindingsTest, ARebindTakesTheNextPressWhole) {
  KeyBindings::BeginCapture();
  Press("J");
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  std::string key;
  ASSERT_TRUE(KeyBindings::TakeCaptured(&key));
  EXPECT_EQ(key, "J");
  EXPECT_FALSE(KeyBindings::TakeCaptured(&key)) << "taken once";
  Release("J");
  // Escape cancels: the panel under it does not go back too.
  KeyBindings::BeginCapture();
  Press("Escape");
  // The captured key must not reach the input as well, or the same press would also close the
  // panel.
  EXPECT_FALSE(Input::BackPressed());
  ASSERT_TRUE(KeyBindings::TakeCaptured(&key));
  EXPECT_EQ(key, "Escape");
  Release("Escape");
  // A pad button is taken by its name; a key held from before is no new press.
  Press("D");
  KeyBindings::BeginCapture();
  // Goes through the SDL handler instead of Press, because Feed has no way to mark a repeat. SDL
  // sets repeat on the key-down events it sends while a key is held, and D was pressed before the
  // capture began.
  HandleSdlInputEvent([] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.repeat = 1;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    return e;
  }());
  EXPECT_FALSE(KeyBindings::TakeCaptured(&key));
  // No new BeginCapture is needed: the ignored repeat left the capture waiting, and this press is
  // the one it takes.
  Press("Pad Y");
  ASSERT_TRUE(KeyBindings::TakeCaptured(&key));
  EXPECT_EQ(key, "Pad Y");
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

}  // namespace
