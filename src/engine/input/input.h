// Input: virtual axes, keys, the pointer and the back key, as the game reads them.
//
// Every axis value comes from named sources ("keyboard", "joystick", "gamepad", "script",
// "bot", ...); GetAxis returns the source value of largest magnitude, clamped to -1..1.
// The platform feeds keys and the pointer once per frame; automation feeds axes and keys.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine {

// Pause: the keyboard's Pause key and the gamepad's Start (a battle's pause; menus ignore it).
enum class KeyCode {
  None,
  Escape,
  Space,
  Return,
  A,
  D,
  W,
  S,
  Left,
  Right,
  Up,
  Down,
  F11,
  Back,
  Tab,
  Shift,
  Pause,
  Backspace,
  P,
  T,
  Count
};

class Input {
 public:
  // "Horizontal", "Vertical", "Horizontal2", "Vertical2"; unknown axes read 0.
  static float GetAxis(const std::string& axis);
  static void SetAxisSource(const std::string& axis, const std::string& source, float value);
  static void ClearAxisSource(const std::string& source);
  // While on, GetAxis reads only the sources a replay records ("keyboard", "gamepad"): a
  // lockstep game feeds the agreed sticks there and every other source stands aside.
  static void SetRecordedSourcesOnly(bool on);
  static bool recordedSourcesOnly();
  // Every source, whatever SetRecordedSourcesOnly says (what this player is steering).
  static float GetLiveAxis(const std::string& axis);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);  // pressed this frame
  static bool GetKeyUp(KeyCode key);    // released this frame
  // Escape or the platform back key went down this frame.
  static bool BackPressed() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back); }
  // This frame's back press was handled (a panel closed by it): BackPressed reads false for the
  // rest of the frame, so one press does not also reach the screen under the panel.
  static void UseBackPress();

  // The characters typed this frame (UTF-8; the platform's text input, or a script's).
  static const std::string& typedText();
  // A text field has the keyboard: the keys type into it, key navigation stands aside.
  static bool textEntry();
  static void SetTextEntry(bool on);

  // Primary pointer (mouse button 0 or the first touch), in window pixels, origin top-left.
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vector2 mousePosition();

  // ---- fed by the platform and automation ----
  // Starts a new frame: "down" and "up" events of the last frame are forgotten.
  static void BeginFrame();
  static void SetKey(KeyCode key, bool pressed);
  // Press and release within this frame (automation taps).
  static void TapKey(KeyCode key);
  static void SetPointer(Vector2 position, bool pressed);
  static void AddTypedText(const std::string& text);
  static void ClearTypedText();
  // Forgets everything (tests).
  static void Reset();

  // ---- replays: what the platform delivered this frame, taken and given back whole ----
  struct KeyBits {
    uint32_t held = 0, down = 0, up = 0;  // bit i: KeyCode i
    bool operator==(const KeyBits&) const = default;
  };
  struct PointerState {
    Vector2 position;
    bool held = false, down = false, up = false;
    bool operator==(const PointerState&) const = default;
  };
  static KeyBits keyBits();
  // Replaces every key's state; pending taps are forgotten (the recording holds their release).
  static void RestoreKeyBits(KeyBits bits);
  static PointerState pointerState();
  static void RestorePointerState(PointerState state);
  // One source's value of an axis; 0 when that source never set it.
  static float GetAxisSource(const std::string& axis, const std::string& source);
};

// Parses "Escape", "Space", "Return", "A", "Left", ...; KeyCode::None when unknown.
KeyCode KeyCodeFromName(const std::string& name);

}  // namespace engine
