/*
 * Rebinds keys from the menu and keeps the texts that name them current. A row's click reaches
 * Begin, which marks the row as waiting and starts a capture in KeyBindings; Update polls that
 * capture, Apply binds the key and saves, and Refresh redraws the rows. The capture lives in
 * KeyBindings, so closing or resetting has to cancel it as well as empty waiting_. Labels follow
 * on their own by comparing KeyBindings::generation() with the one they last drew.
 */
#include "game/flow/controls_panel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/key_bindings.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/menu_button.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(BindingRow, ENGINE_FIELD(BindingRow, action), ENGINE_FIELD(BindingRow, bttn),
                 ENGINE_FIELD(BindingRow, txtKey));
ENGINE_COMPONENT(ControlsPanel, ENGINE_FIELD(ControlsPanel, panel), ENGINE_FIELD(ControlsPanel, txtMessage),
                 ENGINE_FIELD(ControlsPanel, rows));
ENGINE_COMPONENT(BindingLabel, ENGINE_FIELD(BindingLabel, format));

void DeclareControlsPanelMenuCalls() {
  MenuButton::RegisterAll<ControlsPanel>(
      "ControlsPanel",
      {MENU_CALL(ControlsPanel, Open), MENU_CALL(ControlsPanel, Close), MENU_CALL(ControlsPanel, ResetDefaults)});
}

ControlsPanel* ControlsPanel::Instance = nullptr;

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

void Say(Text* t, const std::string& s) {
  if (t) t->text = s;
}

void Store() {
  PlayerPrefs::SetString(keys::KeyBindings, KeyBindings::Format());
  PlayerPrefs::Save();
}

}  // namespace

// ---- BindingRow ----

// Hooked by the panel as it opens: a row clicked in its first frame is not missed.
void BindingRow::Hook() {
  // Open calls this every time, so the flag prevents a second listener on the same button. A row
  // without a button stays unhooked and is tried again at the next Open.
  if (hooked_ || !bttn) return;
  hooked_ = true;
  // The listener holds a handle instead of this and looks up the panel at click time, so a click
  // after either is gone does nothing.
  Handle<BindingRow> self(this);
  bttn->onClick.AddListener([self] {
    if (self && ControlsPanel::Instance) ControlsPanel::Instance->Begin(self.get());
  });
}

// ---- ControlsPanel ----

void ControlsPanel::Awake() {
  Instance = this;
  if (panel) panel->SetActive(false);
}

void ControlsPanel::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (waiting_) KeyBindings::CancelCapture();
}

// Names without a suffix belong to player 2 and those ending in 2 to player 1: "Up" gives PLAYER 2
// UP, "Up2" gives PLAYER 1 UP. An action outside the table is shown in capitals.
std::string ControlsPanel::ActionTitle(const std::string& action) {
  static const std::pair<const char*, const char*> kTitles[] = {
      {"Up", "PLAYER 2 UP"},      {"Down", "PLAYER 2 DOWN"},  {"Left", "PLAYER 2 LEFT"},  {"Right", "PLAYER 2 RIGHT"},
      {"Up2", "PLAYER 1 UP"},     {"Down2", "PLAYER 1 DOWN"}, {"Left2", "PLAYER 1 LEFT"}, {"Right2", "PLAYER 1 RIGHT"},
      {"PadSubmit", "PAD PRESS"}, {"PadBack", "PAD BACK"},    {"PadPause", "PAD PAUSE"}};
  for (const auto& [a, title] : kTitles)
    if (action == a) return title;
  return Upper(action);
}

std::string ControlsPanel::KeyTitle(const std::string& key) {
  if (key == "Up" || key == "Down" || key == "Left" || key == "Right") return "ARROW " + Upper(key);
  // A prefix test: "Pad Start" becomes START, while a key with "Pad " further in keeps its whole
  // name.
  if (key.rfind("Pad ", 0) == 0) return Upper(key.substr(4));
  return Upper(key);
}

std::string ControlsPanel::Apply(const std::string& action, const std::string& key) {
  // Escape is handled before Bind, so it can't become a binding and nothing is stored.
  if (key == "Escape") return "Kept " + KeyTitle(KeyBindings::KeyOf(action)) + " for " + ActionTitle(action);
  std::string other, why;
  switch (KeyBindings::Bind(action, key, &other, &why)) {
    case KeyBindings::Result::Refused: return "Not bound: " + why;
    case KeyBindings::Result::Swapped:
      Store();
      // The other action's key is read after Bind, so it is the one it received: with Up2 on W and
      // Left2 on A, giving A to Up2 reports PLAYER 1 UP: A (swapped: PLAYER 1 LEFT now W).
      return ActionTitle(action) + ": " + KeyTitle(key) + " (swapped: " + ActionTitle(other) + " now " +
             KeyTitle(KeyBindings::KeyOf(other)) + ")";
    case KeyBindings::Result::Bound: break;
  }
  Store();
  return ActionTitle(action) + ": " + KeyTitle(key);
}

void ControlsPanel::Open() {
  if (panel) panel->SetActive(true);
  for (const Handle<BindingRow>& row : rows)
    if (row) row->Hook();
  Say(txtMessage.get(), "Click a row, then press the new key or button.");
  Refresh();
}

void ControlsPanel::Close() {
  if (waiting_) KeyBindings::CancelCapture();
  waiting_ = Handle<BindingRow>();
  if (panel) panel->SetActive(false);
}

void ControlsPanel::ResetDefaults() {
  if (waiting_) KeyBindings::CancelCapture();
  // Emptied before Refresh, which would otherwise skip this row and leave its prompt standing.
  waiting_ = Handle<BindingRow>();
  KeyBindings::ResetDefaults();
  Store();
  Say(txtMessage.get(), "Default keys back: W A S D, the arrows, the pad's A, B and Start.");
  Refresh();
}

void ControlsPanel::Begin(BindingRow* row) {
  if (!row) return;
  if (waiting_ && waiting_.get() != row) Refresh();
  waiting_ = Handle<BindingRow>(row);
  KeyBindings::BeginCapture();
  const bool pad = KeyBindings::IsPadAction(row->action);
  if (row->txtKey) row->txtKey->text = pad ? "PRESS A BUTTON" : "PRESS A KEY";
  Say(txtMessage.get(), std::string(pad ? "Press a pad button" : "Press a key") + " for " + ActionTitle(row->action) +
                            " (Escape keeps the old one).");
}

void ControlsPanel::Update() {
  if (!waiting_) return;
  std::string key;
  if (!KeyBindings::TakeCaptured(&key)) {
    if (!KeyBindings::capturing()) waiting_ = Handle<BindingRow>();  // cancelled elsewhere
    return;
  }
  // Copied while the row is still reachable; the handle is emptied next so that Refresh redraws
  // this row too, even when the key was refused or Escape kept the old one.
  const std::string action = waiting_->action;
  waiting_ = Handle<BindingRow>();
  Say(txtMessage.get(), Apply(action, key));
  Refresh();
}

void ControlsPanel::Refresh() {
  for (const Handle<BindingRow>& row : rows)
    if (row && row->txtKey && row != waiting_) row->txtKey->text = KeyTitle(KeyBindings::KeyOf(row->action));
}

// ---- labels ----

std::string PlayerKeysText(int player) {
  const char* const order[2][4] = {{"Up2", "Left2", "Down2", "Right2"}, {"Up", "Left", "Down", "Right"}};
  const auto& actions = order[player == 2 ? 1 : 0];
  std::string keys[4];
  for (int i = 0; i < 4; ++i) keys[i] = KeyBindings::KeyOf(actions[i]);
  // Needs each arrow on its own direction; with left and right exchanged the result is four
  // glyphs: up, right, down, left.
  if (keys[0] == "Up" && keys[1] == "Left" && keys[2] == "Down" && keys[3] == "Right") return "arrow keys";
  // Arrows by their glyphs here: four keys must fit one short line.
  static const std::pair<const char*, const char*> kArrows[] = {
      {"Up", "\u2191"}, {"Left", "\u2190"}, {"Down", "\u2193"}, {"Right", "\u2192"}};
  std::string out;
  for (int i = 0; i < 4; ++i) {
    std::string name = ControlsPanel::KeyTitle(keys[i]);
    for (const auto& [key, glyph] : kArrows)
      if (keys[i] == key) name = glyph;
    out += (i ? " " : "") + name;
  }
  return out;
}

std::string FillBindings(const std::string& format) {
  const std::pair<const char*, std::string> fills[] = {
      {"{P1}", PlayerKeysText(1)},
      {"{P2}", PlayerKeysText(2)},
      {"{SUBMIT}", ControlsPanel::KeyTitle(KeyBindings::KeyOf("PadSubmit"))},
      {"{BACK}", ControlsPanel::KeyTitle(KeyBindings::KeyOf("PadBack"))},
      {"{PAUSE}", ControlsPanel::KeyTitle(KeyBindings::KeyOf("PadPause"))}};
  std::string out = format;
  // The search resumes behind the inserted value, so a value is not scanned again for the name it
  // replaced and the loop ends.
  for (const auto& [name, value] : fills)
    for (size_t at = out.find(name); at != std::string::npos; at = out.find(name, at + value.size()))
      out.replace(at, std::string(name).size(), value);
  return out;
}

void BindingLabel::Start() { Update(); }

// format keeps its placeholders and the Text gets the filled copy, so each change of the bindings
// can be filled in afresh.
void BindingLabel::Update() {
  if (shown_ == KeyBindings::generation()) return;
  shown_ = KeyBindings::generation();
  if (Text* t = GetComponent<Text>()) t->text = FillBindings(format);
}

}  // namespace game
