// Key bindings: which physical key or pad button does each input action.
//
// Steering actions feed the keyboard's axes ("Up" holds "Vertical" at +1, "Left2" holds
// "Horizontal2" at -1, ...); pad actions press an engine key ("PadSubmit" is Space, "PadBack" the
// back key, "PadPause" Pause). The platform applies the bindings before the game reads input, so
// what a replay records (axes and keys) is the same whatever the bindings were.
//
// Keys are named by SDL's scancode names ("W", "Up", "J", "Left Shift"); pad buttons "Pad A",
// "Pad B", "Pad X", "Pad Y", "Pad Back", "Pad Start", "Pad LB", "Pad RB", "Pad LS", "Pad RS".
// Stored text: "Up=W;Down=S;...", every action once, parsed strictly.
#pragma once

#include <string>
#include <vector>

namespace engine {

class KeyBindings {
 public:
  // The actions in their order: Up Down Left Right, Up2 Down2 Left2 Right2, PadSubmit PadBack PadPause.
  static const std::vector<std::string>& actions();
  static bool IsPadAction(const std::string& action);
  // The key bound to an action; "" for an unknown action.
  static std::string KeyOf(const std::string& action);
  // The action a key does; "" when none.
  static std::string ActionOf(const std::string& key);

  enum class Result { Bound, Swapped, Refused };
  // Binds key to action. A key another action has is swapped: that action takes this one's old
  // key (*other names it). Refused: an unknown action or key, a pad button for a key action or
  // the reverse, or a key the menus keep (Escape, Return, Tab, F11); *why says which.
  static Result Bind(const std::string& action, const std::string& key, std::string* other, std::string* why);
  static void ResetDefaults();
  static bool IsDefault();

  static std::string Format();
  // Strict: every action exactly once, known keys of the right kind, no key twice. On failure
  // nothing changes and *error says what is wrong and where.
  static bool Parse(const std::string& text, std::string* error);
  // The stored value: empty means defaults; a damaged one falls back to defaults with one
  // warning naming `where`.
  static void Load(const std::string& text, const std::string& where);
  // Changes with every rebind, reset or load: labels redraw when it moves.
  static int generation();

  // ---- rebinding: the next key or pad button pressed is taken, not played ----
  static void BeginCapture();
  static void CancelCapture();
  static bool capturing();
  // The key taken since BeginCapture ("Escape" when the player cancelled); false while waiting.
  static bool TakeCaptured(std::string* key);

  // ---- fed by the platform and automation: a physical key or pad button by name ----
  static bool IsKnownKey(const std::string& key);
  // A press or release of a named key or button, through the bindings; false for an unknown name.
  static bool Feed(const std::string& key, bool pressed);
};

}  // namespace engine
