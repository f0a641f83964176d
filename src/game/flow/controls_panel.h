// The options' CONTROLS panel: each action of PLAYER 2, PLAYER 1 and the pad on a row; a click
// (or the focus and Return) waits for the next key or button, Escape cancels, a key another row
// has is swapped with it. Stored at once in "KEY_BINDINGS". BindingLabel keeps the texts that
// name the keys (duel labels, the mode screen, the tutorial) on the current bindings.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BindingRow : public engine::Component {
 public:
  std::string action;                   // scene: a KeyBindings action ("Up2", "PadBack")
  engine::Handle<engine::Button> bttn;  // scene
  engine::Handle<engine::Text> txtKey;  // scene

  void Hook();

 private:
  bool hooked_ = false;
};

class ControlsPanel : public engine::Component {
 public:
  engine::Handle<engine::GameObject> panel;  // scene: the overlay
  engine::Handle<engine::Text> txtMessage;   // scene
  std::vector<engine::Handle<BindingRow>> rows;

  static ControlsPanel* Instance;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Open();
  void Close();
  void ResetDefaults();
  void Begin(BindingRow* row);

  // "PLAYER 2 UP", "PAD PAUSE".
  static std::string ActionTitle(const std::string& action);
  // "W", "ARROW UP", "PAD A" (on the pad's rows: "A").
  static std::string KeyTitle(const std::string& key);
  // Works a taken key into the bindings, stores them and says what happened.
  static std::string Apply(const std::string& action, const std::string& key);

 private:
  void Refresh();
  engine::Handle<BindingRow> waiting_;
};

// The keys of a player, as the labels name them: "W A S D", "arrow keys", or the four keys in
// the order up, left, down, right ("I J K L").
std::string PlayerKeysText(int player);
// Fills "{P1}", "{P2}", "{SUBMIT}", "{BACK}", "{PAUSE}" in a label's text from the bindings.
std::string FillBindings(const std::string& format);

// Keeps the Text beside it on the bindings: its scene text, with the names filled, is redrawn
// when they change.
class BindingLabel : public engine::Component {
 public:
  std::string format;  // scene

  void Start() override;
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace game
