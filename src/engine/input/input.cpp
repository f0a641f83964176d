/*
 * Holds all input in one static state that the platform, scripts and replays write and the game
 * reads. BeginFrame has to come before a frame's new events, since it clears the one-frame flags
 * and typed text that those events set. Held keys, the pointer position and axis values carry over
 * until something changes them. Replays bypass the event methods and copy key and pointer state
 * out and back directly.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {

namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// held lasts across frames, while down and up mark a change in the current frame only. tapRelease
// marks keys that the next BeginFrame must let go.
struct InputState {
  std::map<std::string, std::map<std::string, float>> axes;
  std::array<bool, kKeys> held{}, down{}, up{}, tapRelease{};
  bool pointerHeld = false, pointerDown = false, pointerUp = false;
  Vector2 pointer;
  std::string typed;
  bool textEntry = false;
  bool recordedOnly = false;
};

// Built on first use, so calls made during static initialisation find it ready.
InputState& S() {
  static InputState s;
  return s;
}

// Keeps an out-of-range value inside the arrays by mapping it to the last key's slot.
size_t Index(KeyCode k) { return std::min(static_cast<size_t>(k), kKeys - 1); }

}  // namespace

namespace {

// The strict comparison lets the first source in name order win a tie: gamepad 1 and keyboard -1
// give 1. With keyboard -1 and joystick 0.6 the result is -1, or 0.6 once the keyboard is back at
// 0, unless only recorded sources count.
float Axis(const std::string& axis, bool recordedOnly) {
  auto it = S().axes.find(axis);
  if (it == S().axes.end()) return 0;
  float best = 0;
  for (auto& [source, v] : it->second)
    if ((!recordedOnly || source == "keyboard" || source == "gamepad") && std::fabs(v) > std::fabs(best)) best = v;
  return std::clamp(best, -1.f, 1.f);
}

}  // namespace

float Input::GetAxis(const std::string& axis) { return Axis(axis, S().recordedOnly); }
float Input::GetLiveAxis(const std::string& axis) { return Axis(axis, false); }
void Input::SetRecordedSourcesOnly(bool on) { S().recordedOnly = on; }
bool Input::recordedSourcesOnly() { return S().recordedOnly; }

// Infinity would outweigh every other source in Axis, so non-finite values are stored as 0. Finite
// ones are stored unclamped: 3 reads as 1 through GetAxis but as 3 through GetAxisSource.
void Input::SetAxisSource(const std::string& axis, const std::string& source, float value) {
  S().axes[axis][source] = std::isfinite(value) ? value : 0.f;
}

void Input::ClearAxisSource(const std::string& source) {
  for (auto& [axis, sources] : S().axes) sources.erase(source);
}

bool Input::GetKey(KeyCode key) { return S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[Index(key)]; }

bool Input::GetMouseButton(int button) { return button == 0 && S().pointerHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pointerDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().pointerUp; }
Vector2 Input::mousePosition() { return S().pointer; }

// A Space tap in frame 1 sets down and held; this call at frame 2 clears both and sets up, and at
// frame 3 clears up. The old flags must go before the release is applied, or its up flag would be
// lost.
void Input::BeginFrame() {
  auto& s = S();
  for (size_t i = 0; i < kKeys; ++i) {
    s.down[i] = s.up[i] = false;
    if (s.tapRelease[i]) {  // a tap is held for exactly one frame
      s.tapRelease[i] = false;
      s.held[i] = false;
      s.up[i] = true;
    }
  }
  s.pointerDown = s.pointerUp = false;
  s.typed.clear();
}

const std::string& Input::typedText() { return S().typed; }
void Input::AddTypedText(const std::string& text) {
  // A frame's typing is a few characters; more is a paste or a flood, cut off.
  constexpr size_t kMaxTypedPerFrame = 256;
  // The room left is counted in bytes: with 250 stored, only 6 more fit. The min keeps the
  // unsigned subtraction from wrapping.
  S().typed.append(text, 0, kMaxTypedPerFrame - std::min(S().typed.size(), kMaxTypedPerFrame));
}
void Input::ClearTypedText() { S().typed.clear(); }
bool Input::textEntry() { return S().textEntry; }
void Input::SetTextEntry(bool on) { S().textEntry = on; }

void Input::SetKey(KeyCode key, bool pressed) {
  auto& s = S();
  size_t i = Index(key);
  // Repeated reports of the same state raise no new down or up. A press and release between two
  // BeginFrame calls leaves both flags set and held false.
  if (s.held[i] == pressed) return;
  s.held[i] = pressed;
  (pressed ? s.down : s.up)[i] = true;
}

// Clears only the down flags; GetKey still reads true until the key is released.
void Input::UseBackPress() {
  auto& s = S();
  s.down[Index(KeyCode::Escape)] = s.down[Index(KeyCode::Back)] = false;
}

// If the key is already held, there is no new down flag, but the release is still scheduled.
void Input::TapKey(KeyCode key) {
  SetKey(key, true);
  S().tapRelease[Index(key)] = true;
}

void Input::SetPointer(Vector2 position, bool pressed) {
  auto& s = S();
  // Stored before the early return, so movement counts even when the button does not change.
  s.pointer = position;
  if (s.pointerHeld == pressed) return;
  s.pointerHeld = pressed;
  (pressed ? s.pointerDown : s.pointerUp) = true;
}

void Input::Reset() { S() = InputState{}; }

Input::KeyBits Input::keyBits() {
  // Each key's bit is its place in KeyCode, so held Space, number 2, gives 4. Reordering the enum
  // changes what saved masks mean.
  static_assert(kKeys <= 32, "key bits are a 32-bit mask");
  const auto& s = S();
  KeyBits b;
  for (size_t i = 0; i < kKeys; ++i) {
    const uint32_t bit = uint32_t{1} << i;
    if (s.held[i]) b.held |= bit;
    if (s.down[i]) b.down |= bit;
    if (s.up[i]) b.up |= bit;
  }
  return b;
}

void Input::RestoreKeyBits(KeyBits b) {
  auto& s = S();
  for (size_t i = 0; i < kKeys; ++i) {
    const uint32_t bit = uint32_t{1} << i;
    s.held[i] = b.held & bit;
    s.down[i] = b.down & bit;
    s.up[i] = b.up & bit;
    s.tapRelease[i] = false;
  }
}

Input::PointerState Input::pointerState() {
  const auto& s = S();
  return {s.pointer, s.pointerHeld, s.pointerDown, s.pointerUp};
}

// Sets the flags directly, because SetPointer would derive down and up from the previous state.
void Input::RestorePointerState(PointerState p) {
  auto& s = S();
  s.pointer = p.position;
  s.pointerHeld = p.held;
  s.pointerDown = p.down;
  s.pointerUp = p.up;
}

// Uses find rather than the index operator, so asking about an unknown axis or source adds no
// entry.
float Input::GetAxisSource(const std::string& axis, const std::string& source) {
  auto it = S().axes.find(axis);
  if (it == S().axes.end()) return 0;
  auto src = it->second.find(source);
  return src == it->second.end() ? 0.f : src->second;
}

// The match is exact and case-sensitive. A new KeyCode needs an entry here before it can be
// reached by name.
KeyCode KeyCodeFromName(const std::string& name) {
  static const std::map<std::string, KeyCode> names = {{"Escape", KeyCode::Escape},
                                                       {"Space", KeyCode::Space},
                                                       {"Return", KeyCode::Return},
                                                       {"A", KeyCode::A},
                                                       {"D", KeyCode::D},
                                                       {"W", KeyCode::W},
                                                       {"S", KeyCode::S},
                                                       {"Left", KeyCode::Left},
                                                       {"Right", KeyCode::Right},
                                                       {"Up", KeyCode::Up},
                                                       {"Down", KeyCode::Down},
                                                       {"F11", KeyCode::F11},
                                                       {"Back", KeyCode::Back},
                                                       {"Tab", KeyCode::Tab},
                                                       {"Shift", KeyCode::Shift},
                                                       {"Pause", KeyCode::Pause},
                                                       {"Backspace", KeyCode::Backspace},
                                                       {"P", KeyCode::P},
                                                       {"T", KeyCode::T}};
  auto it = names.find(name);
  return it == names.end() ? KeyCode::None : it->second;
}

}  // namespace engine
