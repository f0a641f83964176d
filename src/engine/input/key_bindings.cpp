/*
 * Keeps the one table that says which key or pad button does each action, and turns it into stored
 * text and back. Names come in through Checked, which gives the exact spelling to store or a
 * reason to refuse; Set then writes the name and its numeric code together. Bind, Parse and
 * ResetDefaults change the table and move the generation on, while the input adapter reads the
 * codes through key_bindings_internal. No key does two actions: Bind swaps and Parse refuses. A
 * rebind runs as BeginCapture, Capture from the adapter, then TakeCaptured.
 */
#include "engine/input/key_bindings.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/core/debug.h"
#include "engine/input/key_bindings_internal.h"

namespace engine {

namespace {

// Actions are known by index: 0 to 7 are the steering keys, 8 to 10 the pad actions. The input
// adapter reads the steering ones by fixed index, so reordering kNames means changing its axis
// code too.
constexpr size_t kActions = 11;
constexpr size_t kFirstPad = 8;

const std::array<const char*, kActions> kNames = {"Up",    "Down",   "Left",      "Right",   "Up2",     "Down2",
                                                  "Left2", "Right2", "PadSubmit", "PadBack", "PadPause"};
const std::array<const char*, kActions> kDefaults = {"W",    "S",     "A",     "D",     "Up",       "Down",
                                                     "Left", "Right", "Pad A", "Pad B", "Pad Start"};

struct PadName {
  const char* name;
  int button;
};
// Each name starts with "Pad ", the prefix CanonicalKey turns away, so no name is both a button
// and a key. The d-pad is absent and so cannot be bound.
const PadName kPadButtons[] = {{"Pad A", SDL_CONTROLLER_BUTTON_A},
                               {"Pad B", SDL_CONTROLLER_BUTTON_B},
                               {"Pad X", SDL_CONTROLLER_BUTTON_X},
                               {"Pad Y", SDL_CONTROLLER_BUTTON_Y},
                               {"Pad Back", SDL_CONTROLLER_BUTTON_BACK},
                               {"Pad Start", SDL_CONTROLLER_BUTTON_START},
                               {"Pad LB", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
                               {"Pad RB", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
                               {"Pad LS", SDL_CONTROLLER_BUTTON_LEFTSTICK},
                               {"Pad RS", SDL_CONTROLLER_BUTTON_RIGHTSTICK}};

// Kept for the menus: Escape cancels a rebind and goes back, Return and Tab work the focus.
const char* const kReserved[] = {"Escape", "Return", "Tab", "F11"};

struct State {
  std::array<std::string, kActions> keys;
  std::array<int, kActions> codes{};  // scancode, or pad button for pad actions
  int generation = 0;
  bool capturing = false;
  bool captured = false;
  std::string capturedKey;
};

int PadButtonOf(const std::string& key) {
  for (const PadName& p : kPadButtons)
    if (key == p.name) return p.button;
  // Not 0, because SDL numbers its A button 0.
  return -1;
}

// The canonical name of a keyboard key, "" when SDL knows no such key.
std::string CanonicalKey(const std::string& key) {
  if (key.empty() || key.rfind("Pad ", 0) == 0) return "";
  // SDL matches names without regard to case, and reading the name back gives its own spelling:
  // "w" becomes "W". Bindings can then be compared as plain strings.
  const SDL_Scancode code = SDL_GetScancodeFromName(key.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return "";
  return SDL_GetScancodeName(code);
}

int CodeOf(size_t action, const std::string& key) {
  return action >= kFirstPad ? PadButtonOf(key) : static_cast<int>(SDL_GetScancodeFromName(key.c_str()));
}

State& S() {
  static State s = [] {
    State st;
    for (size_t i = 0; i < kActions; ++i) {
      // Not done through Set: that calls S(), and entering S() again while its static is still
      // being built is undefined.
      st.keys[i] = kDefaults[i];
      st.codes[i] = CodeOf(i, kDefaults[i]);
    }
    return st;
  }();
  return s;
}

size_t IndexOf(const std::string& action) {
  for (size_t i = 0; i < kActions; ++i)
    if (action == kNames[i]) return i;
  return kActions;
}

// The key as stored for `action`, or "" with *why when it cannot be bound there.
std::string Checked(size_t action, const std::string& key, std::string* why) {
  // The reason depends on what was pressed: for a pad action "W" asks for a button on the pad,
  // while an unknown name is called no pad button. `why` must not be null.
  const bool pad = action >= kFirstPad;
  if (pad) {
    if (PadButtonOf(key) >= 0) return key;
    *why = CanonicalKey(key).empty() ? "\"" + key + "\" is no pad button" : "press a button on the pad";
    return "";
  }
  if (PadButtonOf(key) >= 0) return *why = "press a key on the keyboard", "";
  const std::string name = CanonicalKey(key);
  if (name.empty()) return *why = "\"" + key + "\" is no key", "";
  // Compared after the spelling is settled, so "escape" is refused just as "Escape" is.
  for (const char* r : kReserved)
    if (name == r) return *why = name + " is kept for the menus", "";
  return name;
}

void Set(size_t action, const std::string& key) {
  S().keys[action] = key;
  S().codes[action] = CodeOf(action, key);
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    // The ';' key is stored as %3B, so Parse can split the text at its separators before it
    // unescapes.
    if (c == '%' || c == ';' || c == '=' || static_cast<unsigned char>(c) < 0x20) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

bool Unescape(const std::string& s, std::string* out) {
  out->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    unsigned v = 0;
    const char* start = s.data() + i + 1;
    // Two characters must follow the '%': in "%3B" i + 2 is 2, below the size 3, while "%3" fails.
    // The ptr test below catches a half-read pair such as "%3G".
    if (i + 2 >= s.size()) return false;
    auto [ptr, ec] = std::from_chars(start, start + 2, v, 16);
    if (ec != std::errc() || ptr != start + 2) return false;
    *out += static_cast<char>(v);
    i += 2;
  }
  return true;
}

}  // namespace

namespace key_bindings_internal {
int Code(size_t action) { return S().codes[action]; }
size_t actionCount() { return kActions; }
size_t firstPadAction() { return kFirstPad; }
// Takes a single press: capturing ends here and the key waits for TakeCaptured. True tells the
// adapter to drop the press.
bool Capture(const std::string& key) {
  if (!S().capturing) return false;
  S().capturing = false;
  S().captured = true;
  S().capturedKey = key;
  return true;
}
std::string PadButtonName(int button) {
  for (const PadName& p : kPadButtons)
    if (p.button == button) return p.name;
  return "";
}
int PadButton(const std::string& key) { return PadButtonOf(key); }
}  // namespace key_bindings_internal

const std::vector<std::string>& KeyBindings::actions() {
  static const std::vector<std::string> names(kNames.begin(), kNames.end());
  return names;
}

bool KeyBindings::IsPadAction(const std::string& action) {
  const size_t i = IndexOf(action);
  // IndexOf gives kActions for an unknown action, which is past kFirstPad, so the upper limit has
  // to be tested too.
  return i < kActions && i >= kFirstPad;
}

std::string KeyBindings::KeyOf(const std::string& action) {
  const size_t i = IndexOf(action);
  return i < kActions ? S().keys[i] : "";
}

std::string KeyBindings::ActionOf(const std::string& key) {
  for (size_t i = 0; i < kActions; ++i)
    if (S().keys[i] == key) return kNames[i];
  return "";
}

KeyBindings::Result KeyBindings::Bind(const std::string& action, const std::string& key, std::string* other,
                                      std::string* why) {
  std::string ignored;
  if (!why) why = &ignored;
  if (other) other->clear();
  const size_t i = IndexOf(action);
  if (i == kActions) return *why = "no action \"" + action + "\"", Result::Refused;
  const std::string name = Checked(i, key, why);
  if (name.empty()) return Result::Refused;
  // Nothing changes here, so the generation stays put and labels need no redraw.
  if (S().keys[i] == name) return Result::Bound;
  Result result = Result::Bound;
  for (size_t j = 0; j < kActions; ++j) {
    if (j == i || S().keys[j] != name) continue;
    // The other action must get this one's old key before Set(i, name) overwrites it. With the
    // defaults, binding "W" to Down gives Up "S", sets *other to "Up" and returns Swapped.
    Set(j, S().keys[i]);
    if (other) *other = kNames[j];
    result = Result::Swapped;
  }
  Set(i, name);
  ++S().generation;
  return result;
}

void KeyBindings::ResetDefaults() {
  for (size_t i = 0; i < kActions; ++i) Set(i, kDefaults[i]);
  ++S().generation;
}

bool KeyBindings::IsDefault() {
  for (size_t i = 0; i < kActions; ++i)
    if (S().keys[i] != kDefaults[i]) return false;
  return true;
}

std::string KeyBindings::Format() {
  std::string out;
  for (size_t i = 0; i < kActions; ++i) {
    if (i) out += ';';
    out += std::string(kNames[i]) + "=" + Escape(S().keys[i]);
  }
  return out;
}

bool KeyBindings::Parse(const std::string& text, std::string* error) {
  // Entries are gathered here and written only after the last check, which is how a failure leaves
  // the live bindings alone.
  std::array<std::string, kActions> keys;
  std::array<bool, kActions> seen{};
  size_t start = 0, entry = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "entry " + std::to_string(entry) + ": " + why;
    return false;
  };
  // With <= the empty piece after a last ';' is read and refused too: "Up=W;" has size 5, start
  // becomes 5, and entry 2 is empty. With no ';' left, start goes one past the size and the loop
  // ends.
  while (start <= text.size()) {
    ++entry;
    const size_t end = std::min(text.find(';', start), text.size());
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    const size_t eq = item.find('=');
    if (eq == std::string::npos) return fail("expected action=key, got \"" + item + "\"");
    const size_t i = IndexOf(item.substr(0, eq));
    if (i == kActions) return fail("no action \"" + item.substr(0, eq) + "\"");
    if (seen[i]) return fail(std::string(kNames[i]) + " is bound twice");
    std::string key, why;
    if (!Unescape(item.substr(eq + 1), &key)) return fail("a bad %-escape in \"" + item + "\"");
    keys[i] = Checked(i, key, &why);
    if (keys[i].empty()) return fail(std::string(kNames[i]) + ": " + why);
    // Compares checked names, so "Up=W;Down=w" is caught as W doing both.
    for (size_t j = 0; j < kActions; ++j)
      if (seen[j] && keys[j] == keys[i]) return fail(keys[i] + " does both " + kNames[j] + " and " + kNames[i]);
    seen[i] = true;
  }
  for (size_t i = 0; i < kActions; ++i) {
    if (seen[i]) continue;
    if (error) *error = std::string("no key for ") + kNames[i];
    return false;
  }
  for (size_t i = 0; i < kActions; ++i) Set(i, keys[i]);
  ++S().generation;
  return true;
}

void KeyBindings::Load(const std::string& text, const std::string& where) {
  std::string error;
  // Parse would refuse an empty text, so it is handled first and without a warning.
  if (text.empty()) {
    ResetDefaults();
    return;
  }
  if (Parse(text, &error)) return;
  ResetDefaults();
  Debug::LogWarning("key bindings: " + where + " is damaged (" + error + "); using the default keys");
}

int KeyBindings::generation() { return S().generation; }

void KeyBindings::BeginCapture() {
  S().capturing = true;
  // Drops a key nobody took from an earlier rebind, so TakeCaptured cannot hand it out for this
  // one.
  S().captured = false;
  S().capturedKey.clear();
}

void KeyBindings::CancelCapture() {
  S().capturing = false;
  S().captured = false;
}

bool KeyBindings::capturing() { return S().capturing; }

bool KeyBindings::TakeCaptured(std::string* key) {
  if (!S().captured) return false;
  S().captured = false;
  *key = S().capturedKey;
  return true;
}

// The reserved keys count as known: they can be fed though not bound.
bool KeyBindings::IsKnownKey(const std::string& key) { return PadButtonOf(key) >= 0 || !CanonicalKey(key).empty(); }

}  // namespace engine
