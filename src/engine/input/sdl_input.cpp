/*
 * Turns SDL keyboard and gamepad events into engine keys and axis values in Input.
 * HandleSdlInputEvent sends events to their handlers, and KeyBindings::Feed joins the same path
 * further in, so named keys act like real ones. The handlers record what each device holds in the
 * shared State, then the Apply functions work out the result from it and hand it on. The record
 * has to change before the Apply call, or Input gets the old value. Engine keys from the keyboard
 * follow a fixed table, while steering and pad buttons follow the bindings.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/input/key_bindings_internal.h"

namespace engine {

namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
using KeySet = std::array<bool, kKeys>;

struct Pad {
  SDL_JoystickID id = -1;  // -1: a free slot
  SDL_GameController* controller = nullptr;
  float stickX = 0, stickY = 0;  // raw, -1..1, y up
  bool left = false, right = false, up = false, down = false;
  KeySet keys{};
  std::array<KeyCode, SDL_CONTROLLER_BUTTON_MAX> buttonKey{};  // the key each held button pressed
};

struct State {
  KeySet keyboard{};
  std::array<bool, SDL_NUM_SCANCODES> physical{};  // held keys by scancode: the bindings read these
  std::vector<Pad> pads;                           // index = slot; slot 0 is player one
  float deadZone = 0.25f;
};

State& S() {
  static State s;
  return s;
}

const char* const kAxisX[] = {"Horizontal", "Horizontal2"};
const char* const kAxisY[] = {"Vertical", "Vertical2"};

// A key with no engine key, such as J, can still steer, because the axes read the physical
// scancodes and not this result.
KeyCode FromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_D: return KeyCode::D;
    case SDL_SCANCODE_LEFT: return KeyCode::Left;
    case SDL_SCANCODE_RIGHT: return KeyCode::Right;
    case SDL_SCANCODE_UP: return KeyCode::Up;
    case SDL_SCANCODE_DOWN: return KeyCode::Down;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_F11: return KeyCode::F11;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return KeyCode::Shift;
    case SDL_SCANCODE_AC_BACK: return KeyCode::Back;
    case SDL_SCANCODE_PAUSE: return KeyCode::Pause;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_P: return KeyCode::P;
    case SDL_SCANCODE_T: return KeyCode::T;
    default: return KeyCode::None;
  }
}

namespace kb = key_bindings_internal;

// The engine key a pad button presses through the bindings; the Back button stays a back key
// while no action has it.
KeyCode FromPadButton(int button) {
  // In the order PadSubmit, PadBack, PadPause, so a new pad action needs an entry here. With Pad
  // Start on PadPause, i is 10, and 10 - 8 picks Pause.
  constexpr KeyCode kPadKeys[] = {KeyCode::Space, KeyCode::Back, KeyCode::Pause};
  for (size_t i = kb::firstPadAction(); i < kb::actionCount(); ++i)
    if (kb::Code(i) == button) return kPadKeys[i - kb::firstPadAction()];
  return button == SDL_CONTROLLER_BUTTON_BACK ? KeyCode::Back : KeyCode::None;
}

// A key is held while any device holds it.
void ApplyKey(KeyCode key) {
  const size_t i = static_cast<size_t>(key);
  // Worked out afresh from all devices, so letting go of Space on a pad keeps it held while the
  // keyboard has it down.
  bool held = S().keyboard[i];
  for (const Pad& p : S().pads) held = held || p.keys[i];
  Input::SetKey(key, held);
}

float Bound(size_t action) {
  const int code = kb::Code(action);
  // Code 0 is SDL's unknown key and reads as not held.
  return code > 0 && code < SDL_NUM_SCANCODES && S().physical[static_cast<size_t>(code)] ? 1.f : 0.f;
}

// Bindings order: Up Down Left Right for "Horizontal"/"Vertical", then the same for the "2" axes.
void ApplyKeyboardAxes() {
  Input::SetAxisSource("Horizontal", "keyboard", Bound(3) - Bound(2));
  Input::SetAxisSource("Vertical", "keyboard", Bound(0) - Bound(1));
  Input::SetAxisSource("Horizontal2", "keyboard", Bound(7) - Bound(6));
  Input::SetAxisSource("Vertical2", "keyboard", Bound(4) - Bound(5));
}

// Radial dead zone, rescaled so the stick still reaches 1 at full travel.
void StickWithDeadZone(const Pad& p, float& x, float& y) {
  const float dz = S().deadZone;
  const float magnitude = std::hypot(p.stickX, p.stickY);
  x = y = 0;
  if (magnitude <= dz) return;
  // With dz 0.25 and the stick at (0.5, 0), 0.25 / 0.75 is 0.333 and x comes out as 0.333. The min
  // is for corners: (1, 1) has magnitude 1.41 and gives 0.71 on each axis. The return above keeps
  // a zero magnitude out of the division.
  const float scale = std::min(1.f, (magnitude - dz) / (1 - dz)) / magnitude;
  x = std::clamp(p.stickX * scale, -1.f, 1.f);
  y = std::clamp(p.stickY * scale, -1.f, 1.f);
}

// The d-pad, or the stick pushed past half its travel, holds the arrow keys for menu
// navigation (the keyboard's arrows alone steer player two: axes read the keyboard's own keys).
void ApplyPadArrows(Pad& p) {
  constexpr float kPush = 0.5f, kRelease = 0.35f;
  const struct {
    KeyCode key;
    bool pad;
    float stick;
  } arrows[] = {{KeyCode::Left, p.left, -p.stickX},
                {KeyCode::Right, p.right, p.stickX},
                {KeyCode::Up, p.up, p.stickY},
                {KeyCode::Down, p.down, -p.stickY}};
  for (const auto& a : arrows) {
    bool& held = p.keys[static_cast<size_t>(a.key)];
    // Two thresholds stop a stick resting near the limit from pressing again and again: 0.6
    // presses, 0.4 keeps the key held, 0.3 lets go. The raw stick is read, so the dead zone plays
    // no part.
    const bool now = a.pad || a.stick > kPush || (held && a.stick > kRelease);
    if (now == held) continue;
    held = now;
    ApplyKey(a.key);
  }
}

void ApplyPadAxes(size_t slot) {
  ApplyPadArrows(S().pads[slot]);
  if (slot >= std::size(kAxisX)) return;  // third and later pads only press keys
  const Pad& p = S().pads[slot];
  float x, y;
  StickWithDeadZone(p, x, y);
  const float dx = static_cast<float>(p.right) - static_cast<float>(p.left);
  const float dy = static_cast<float>(p.up) - static_cast<float>(p.down);
  // The d-pad wins over the stick, axis by axis; with left and right both down dx is 0 and the
  // stick counts.
  Input::SetAxisSource(kAxisX[slot], "gamepad", dx != 0 ? dx : x);
  Input::SetAxisSource(kAxisY[slot], "gamepad", dy != 0 ? dy : y);
}

size_t SlotOf(SDL_JoystickID id, bool create) {
  auto& pads = S().pads;
  for (size_t i = 0; i < pads.size(); ++i)
    if (pads[i].id == id) return i;
  if (!create) return SIZE_MAX;
  // A pad first seen by its input (connected before the pump started) still gets a player.
  auto free = std::find_if(pads.begin(), pads.end(), [](const Pad& p) { return p.id < 0; });
  // Free slots are used before the list grows. Growing can move the pads, so a Pad reference taken
  // before this call must not be used after it.
  if (free == pads.end()) free = pads.insert(pads.end(), Pad{});
  free->id = id;
  return static_cast<size_t>(free - pads.begin());
}

void ReleasePad(size_t slot) {
  Pad& p = S().pads[slot];
  // Copied because the reset below clears them, and ApplyKey must find the pad already empty to
  // report the keys as released.
  KeySet keys = p.keys;
  p = Pad{p.id, p.controller};  // buttonKey too: the keys are let go just below
  for (size_t k = 0; k < kKeys; ++k)
    if (keys[k]) ApplyKey(static_cast<KeyCode>(k));
  ApplyPadAxes(slot);
}

void OnPadAdded(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Debug::LogWarning(std::string("gamepad: cannot open device ") + std::to_string(deviceIndex) + " (" +
                      SDL_GetError() + ")");
    return;
  }
  // The added event gives a device index, but later events name the pad by its instance id, so
  // slots go by that.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  const size_t slot = SlotOf(id, true);
  Pad& p = S().pads[slot];
  if (p.controller && p.controller != c) SDL_GameControllerClose(p.controller);
  p.controller = c;
  const char* name = SDL_GameControllerName(c);
  Debug::Log(std::string("gamepad: ") + (name ? name : "unnamed") + " is player " + std::to_string(slot + 1));
}

void OnPadRemoved(SDL_JoystickID id) {
  const size_t slot = SlotOf(id, false);
  if (slot == SIZE_MAX) return;
  // Must come before the slot is cleared, as it needs the pad's held keys to let them go.
  ReleasePad(slot);
  Pad& p = S().pads[slot];
  if (p.controller) SDL_GameControllerClose(p.controller);
  // Emptied and not erased, so pads in later slots keep their player numbers.
  p = Pad{};
  Debug::Log("gamepad: player " + std::to_string(slot + 1) + "'s pad was unplugged");
}

void OnPadAxis(const SDL_ControllerAxisEvent& e) {
  if (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  const size_t slot = SlotOf(e.which, true);
  Pad& p = S().pads[slot];
  // The lowest raw value, -32768, divides to just below -1, so it is raised to -1.
  const float v = std::max(-1.f, e.value / 32767.f);
  if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) p.stickX = v;
  else p.stickY = -v;  // SDL's y grows downwards
  ApplyPadAxes(slot);
}

void OnPadButtonInSlot(size_t slot, int button, bool pressed) {
  Pad& p = S().pads[slot];
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: p.left = pressed; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: p.right = pressed; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: p.up = pressed; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: p.down = pressed; break;
    default: {
      if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
      // Only this branch offers a press to a rebind, so the d-pad still works the arrows
      // meanwhile.
      if (pressed && kb::Capture(kb::PadButtonName(button))) return;
      KeyCode& held = p.buttonKey[static_cast<size_t>(button)];
      // A release lets go of the key its press held, whatever was rebound meanwhile.
      const KeyCode key = pressed ? FromPadButton(button) : held;
      held = pressed ? key : KeyCode::None;
      if (key == KeyCode::None) return;
      p.keys[static_cast<size_t>(key)] = pressed;
      ApplyKey(key);
      return;
    }
  }
  ApplyPadAxes(slot);
}

void OnPadButton(const SDL_ControllerButtonEvent& e, bool pressed) {
  OnPadButtonInSlot(SlotOf(e.which, true), e.button, pressed);
}

void OnScancode(SDL_Scancode code, bool pressed) {
  if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return;
  // A rebind waiting takes the press whole: neither the menus nor a fighter see it.
  if (pressed && !S().physical[code] && kb::Capture(SDL_GetScancodeName(code))) return;
  S().physical[code] = pressed;
  const KeyCode key = FromScancode(code);
  if (key != KeyCode::None) {
    S().keyboard[static_cast<size_t>(key)] = pressed;
    ApplyKey(key);
  }
  ApplyKeyboardAxes();
}

void OnKey(const SDL_KeyboardEvent& e, bool pressed) { OnScancode(e.keysym.scancode, pressed); }

}  // namespace

bool InitSdlInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
  Debug::LogWarning(std::string("gamepad: no game-controller support (") + SDL_GetError() + ")");
  return false;
}

void ShutdownSdlInput() {
  for (Pad& p : S().pads)
    if (p.controller) SDL_GameControllerClose(p.controller);
  S().pads.clear();
  // Controllers are closed first, while the subsystem is still up. The test covers a start where
  // InitSdlInput failed.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HandleSdlInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: OnKey(e.key, true); break;
    case SDL_KEYUP: OnKey(e.key, false); break;
    case SDL_TEXTINPUT: Input::AddTypedText(e.text.text); break;
    // Here `which` is a device index; in the removed event below it is an instance id.
    case SDL_CONTROLLERDEVICEADDED: OnPadAdded(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: OnPadRemoved(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: OnPadAxis(e.caxis); break;
    case SDL_CONTROLLERBUTTONDOWN: OnPadButton(e.cbutton, true); break;
    case SDL_CONTROLLERBUTTONUP: OnPadButton(e.cbutton, false); break;
    default: break;
  }
}

void OnWindowFocus(bool focused) {
  if (focused) return;
  // Releases made while another window has the focus may never arrive, so held keys are let go
  // now. The sets are cleared before the loop, or ApplyKey would find the keys still down.
  KeySet keys = S().keyboard;
  S().keyboard = {};
  S().physical = {};
  for (size_t k = 0; k < kKeys; ++k)
    if (keys[k]) ApplyKey(static_cast<KeyCode>(k));
  ApplyKeyboardAxes();
  for (size_t slot = 0; slot < S().pads.size(); ++slot)
    if (S().pads[slot].id >= 0) ReleasePad(slot);
}

bool RumbleFirstGamepad(int milliseconds) {
  // Passes over slots with no open controller, such as one made by Feed. False also when SDL
  // cannot rumble the pad.
  for (const Pad& p : S().pads)
    if (p.controller) return SDL_GameControllerRumble(p.controller, 0xC000, 0xC000, std::max(milliseconds, 0)) == 0;
  return false;
}

void SetGamepadDeadZone(float fraction) {
  // The 0.9 limit keeps 1 - dz above 0 for the division in StickWithDeadZone. NaN is caught apart,
  // as clamp would let it through.
  S().deadZone = std::isfinite(fraction) ? std::clamp(fraction, 0.f, 0.9f) : 0.25f;
  // A stick already pushed takes the new zone at once, without waiting for another event.
  for (size_t slot = 0; slot < S().pads.size(); ++slot)
    if (S().pads[slot].id >= 0) ApplyPadAxes(slot);
}

float gamepadDeadZone() { return S().deadZone; }

int connectedGamepads() {
  // Counts claimed slots, since the list keeps empty ones after an unplug.
  return static_cast<int>(std::count_if(S().pads.begin(), S().pads.end(), [](const Pad& p) { return p.id >= 0; }));
}

void ResetSdlInput() {
  for (Pad& p : S().pads)
    if (p.controller) SDL_GameControllerClose(p.controller);
  // Also puts the dead zone back to 0.25. Unlike ShutdownSdlInput it leaves the SDL subsystem
  // running.
  S() = State{};
}

bool KeyBindings::Feed(const std::string& key, bool pressed) {
  if (const int button = kb::PadButton(key); button >= 0) {
    if (S().pads.empty()) S().pads.emplace_back();  // a free slot stands in for the first pad
    // Fed buttons act as player one's, even when a real pad has slot 0.
    OnPadButtonInSlot(0, button, pressed);
    return true;
  }
  if (!IsKnownKey(key)) return false;
  OnScancode(SDL_GetScancodeFromName(key.c_str()), pressed);
  return true;
}

}  // namespace engine
