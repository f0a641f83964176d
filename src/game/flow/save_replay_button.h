// The end panel's replay row: a name field and "SAVE". The field holds a sensible default
// ("Classic_1 2": the level and the next free number); a tap on it gives it the keyboard, the
// typed letters, digits, spaces, '-' and '_' go in (nothing else can reach a file name),
// Backspace takes one back, Return saves, Escape lets the keyboard go. SAVE keeps the battle
// (the run's recording, shown from the battle's start) in the replays folder under that name;
// a name already used gets the next free number rather than replacing the saved replay.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class ReplayNameField : public engine::Component {
 public:
  static constexpr size_t kMaxName = 40;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Edit();  // the field's tap

  bool editing() const { return editing_; }
  // What was typed, cleaned; the default when nothing is left of it.
  std::string name() const;
  // After a save: shows the name kept and takes no more typing.
  void Lock(const std::string& saved);

  // The typed name made fit for a file: allowed characters only, single spaces, no spaces at
  // the ends, at most kMaxName; "" when nothing is left.
  static std::string Clean(const std::string& typed);
  // `base` when no saved replay (nor the last battle's file) has it, else "base 2", "base 3"...;
  // numbered: always "base N", from 1.
  static std::string Unused(const std::string& base, bool numbered);

 private:
  void Show();
  std::string text_, default_;
  bool editing_ = false, touched_ = false, locked_ = false;
  int CaretPhase() const;
  int caretPhase_ = -1, editFrame_ = -1;
  float caretSince_ = 0;
};

class SaveReplayButton : public engine::Component {
 public:
  void OnEnable() override;
  void Save();

 private:
  void SetLabel(const std::string& text);
  ReplayNameField* Field() const;
};

}  // namespace game
