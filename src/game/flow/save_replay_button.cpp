/*
 * Lets the player name the battle just fought and keep its replay from the end panel. The field
 * shows a suggested name until something is typed; the button takes the field's name, moves on to
 * a free one if it is used, has the current ReplayHost save under it and locks the field. The two
 * share a parent and find each other by child name, so renaming "Name" or "btnSave" in the scene
 * cuts the link. Edit switches on Input's text entry, which is handed back when editing ends.
 */
#include "game/flow/save_replay_button.h"

#include <cctype>
#include <filesystem>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/files/data_folder.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/replay_host.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(ReplayNameField);
ENGINE_METHODS(ReplayNameField, ENGINE_METHOD(ReplayNameField, Edit));
ENGINE_COMPONENT(SaveReplayButton);
ENGINE_METHODS(SaveReplayButton, ENGINE_METHOD(SaveReplayButton, Save));

namespace {

const Color kTyped{1, 1, 1, 1};
const Color kDefault{0.68f, 0.72f, 0.79f, 1};  // the suggestion, until the player types

// A recorded run can keep its battle; a playback works the row just the same (saving nothing),
// so the recorded taps and keys do there what they did.
bool Keepable() {
  const ReplayHost* s = ReplayHost::Current();
  return s && (s->recording() || s->playing());
}

bool Allowed(unsigned char c) { return std::isalnum(c) || c == ' ' || c == '-' || c == '_'; }

bool Taken(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The compare is in lower case, so no spelling of the reserved name gets through; kLastName must
  // itself be lower case for this to hold.
  if (lower == SavedReplays::kLastName) return true;  // the last battle's own file
  std::error_code ec;
  // With the error code overload a failed lookup returns false instead of throwing, so such a name
  // counts as free.
  return std::filesystem::exists(
      std::filesystem::path(DataFolder()) / SavedReplays::kFolder / (name + SavedReplays::kExtension), ec);
}

void SetText(Transform* t, const std::string& s, const Color* color = nullptr) {
  if (!t) return;
  if (Text* text = t->gameObject()->GetComponent<Text>()) {
    text->text = s;
    if (color) text->color = *color;
  }
}

}  // namespace

// "  my  cup! " becomes "my cup": leading and doubled spaces and the '!' are skipped, and the last
// space is popped. That trim runs after the length cut, which can itself leave a space at the end.
std::string ReplayNameField::Clean(const std::string& typed) {
  std::string out;
  for (unsigned char c : typed) {
    if (!Allowed(c)) continue;
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    if (out.size() < kMaxName) out += static_cast<char>(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string ReplayNameField::Unused(const std::string& base, bool numbered) {
  if (!numbered && !Taken(base)) return base;
  for (int n = numbered ? 1 : 2;; ++n) {
    const std::string suffix = " " + std::to_string(n);
    // The base is shortened to make room for the number: a 40-character base keeps 38 characters
    // before " 2" and 37 before " 10".
    const std::string name = base.substr(0, kMaxName - suffix.size()) + suffix;
    if (!Taken(name)) return name;
  }
}

void ReplayNameField::OnEnable() {
  default_ = Unused(
      Clean(SceneManager::GetActiveScene().name).empty() ? "battle" : Clean(SceneManager::GetActiveScene().name), true);
  text_ = default_;
  editing_ = touched_ = locked_ = false;
  if (Button* b = GetComponent<Button>()) b->interactable = Keepable();
  Show();
}

void ReplayNameField::OnDisable() {
  if (editing_) Input::SetTextEntry(false);
  editing_ = false;
}

void ReplayNameField::Edit() {
  if (locked_) return;
  // Opened with Return or Space (the keyboard's press of the field): that key is not typing.
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) editFrame_ = Time::frameCount();
  caretSince_ = Time::realtimeSinceStartup();
  editing_ = true;
  Input::SetTextEntry(true);
  Show();
}

std::string ReplayNameField::name() const {
  const std::string cleaned = Clean(text_);
  return cleaned.empty() ? default_ : cleaned;
}

void ReplayNameField::Lock(const std::string& saved) {
  if (editing_) Input::SetTextEntry(false);
  editing_ = false;
  locked_ = true;
  text_ = saved;
  touched_ = true;
  if (Button* b = GetComponent<Button>()) b->interactable = false;
  Show();
}

void ReplayNameField::Update() {
  if (!editing_) return;
  if (Input::BackPressed()) {
    editing_ = false;
    Input::SetTextEntry(false);
    Show();
    return;
  }
  bool changed = false;
  // True in the frame a key opened the field; that frame's typed text and Return are ignored, or
  // the opening key would type a space or save at once.
  const bool opening = Time::frameCount() == editFrame_;
  for (unsigned char c : opening ? std::string() : Input::typedText()) {
    // A space cannot come first: with the suggestion showing, typing " cup" skips the space, then
    // 'c' clears the suggestion and "cup" is left.
    if (!Allowed(c) || (c == ' ' && (text_.empty() || !touched_))) continue;
    if (!touched_) text_.clear();  // the suggestion gives way to the first letter
    touched_ = changed = true;
    if (text_.size() < kMaxName) text_ += static_cast<char>(c);
  }
  // On an untouched suggestion Backspace clears the whole text, after that one character at a
  // time. name() still falls back to the suggestion if nothing is typed.
  if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
    if (!touched_) text_.clear();
    else text_.pop_back();
    touched_ = changed = true;
  }
  if (Input::GetKeyDown(KeyCode::Return) && !opening) {
    if (Transform* row = transform()->parent())
      if (Transform* save = row->Find("btnSave"))
        if (auto* b = save->gameObject()->GetComponent<SaveReplayButton>()) b->Save();
    return;
  }
  if (changed) caretSince_ = Time::realtimeSinceStartup();  // seen at once while typing
  if (changed || CaretPhase() != caretPhase_) Show();
}

// The caret blinks on the real clock (the end panel stops game time), on for the first half second.
int ReplayNameField::CaretPhase() const {
  // Half-second steps: 0.3 s gives 0 (shown), 0.7 s gives 1 (hidden), 1.2 s gives 0 again.
  return static_cast<int>((Time::realtimeSinceStartup() - caretSince_) * 2) % 2;
}

void ReplayNameField::Show() {
  caretPhase_ = CaretPhase();
  const std::string caret = editing_ ? (caretPhase_ == 0 ? "|" : " ") : "";
  SetText(transform()->Find("Text"), text_ + caret, touched_ || editing_ ? &kTyped : &kDefault);
  if (Transform* line = transform()->Find("Underline")) line->gameObject()->SetActive(editing_);
}

ReplayNameField* SaveReplayButton::Field() const {
  Transform* row = transform()->parent();
  Transform* field = row ? row->Find("Name") : nullptr;
  return field ? field->gameObject()->GetComponent<ReplayNameField>() : nullptr;
}

void SaveReplayButton::OnEnable() {
  // A new end panel: the battle can be kept again.
  if (Button* b = GetComponent<Button>()) b->interactable = Keepable();
  SetLabel("SAVE");
}

void SaveReplayButton::Save() {
  ReplayHost* session = ReplayHost::Current();
  std::string why = "this run is not being recorded";
  ReplayNameField* field = Field();
  const std::string scene = ReplayNameField::Clean(SceneManager::GetActiveScene().name);
  // Checked again here because the name may have been taken since the field was filled: "Classic_1
  // 2" would then be saved as "Classic_1 2 2".
  const std::string name = field ? ReplayNameField::Unused(field->name(), false)
                                 : ReplayNameField::Unused(scene.empty() ? "battle" : scene, true);
  // A playback counts as saved without calling SaveAs, and with no session at all the reason keeps
  // its first text. On failure the button and field stay usable for another try.
  if (session && (session->playing() || session->SaveAs(name, &why))) {
    SetLabel("SAVED");
    if (field) field->Lock(name);
    if (Button* b = GetComponent<Button>()) b->interactable = false;
    return;
  }
  Debug::LogWarning("the replay was not saved: " + why);
  SetLabel("NOT SAVED");
}

void SaveReplayButton::SetLabel(const std::string& s) { SetText(transform()->Find("Label"), s); }

}  // namespace game
