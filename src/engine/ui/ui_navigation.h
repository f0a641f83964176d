// UiNavigation: moving a focus between the shown buttons, toggles and sliders with the keys
// (arrows, Tab and Shift+Tab; the gamepad's d-pad and stick arrive as arrows) and pressing the
// focused one with Return or Space (the gamepad's A). Only what a tap could reach is
// focusable: shown, interactable, not covered by another element. When the focus is gone or
// covered (a panel opened), the panel's main button (a Button marked defaultFocus, else the
// first focusable in drawing order) takes it, drawn, so Return presses it at once. Left and right on a
// focused slider move its value by a tenth of its range. An arrow moves to the nearest element
// lying wholly beyond the focused one that way, those in line with it first. The focus is drawn as a frame around
// the element; a pointer press hides it until the next navigation key, new panels included, so
// a mouse or touch player never sees it (a hidden focus still moves to each new panel's main
// button, and the first arrow shows it there without moving it). The
// back key presses the topmost reachable Button marked cancel (an overlay's Close) and is then
// used up for the frame. What can take the focus is worked out again only when the UI's layout
// changed (UiSystem::Refresh) or an element's interactable flag flipped.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/drawable.h"
#include "engine/render/rect.h"

namespace engine {

class Component;
class GameObject;
class UiSystem;

class UiNavigation : public WorldSystem, public Drawable {
 public:
  static UiNavigation& Of(World& world);

  ~UiNavigation() override;
  SystemOrder order() const override { return SystemOrder::Ui; }
  void BeginFrame() override;

  int drawOrder() const override { return 1 << 30; }
  void Draw(Painter& painter, const View& view) override;

  // The focused element, or nullptr.
  Component* focused() const;
  // Focuses this element (a button, toggle or slider; nullptr clears) and shows the frame.
  void SetFocus(Component* c);
  bool focusShown() const { return shown_; }
  // While a game uses the arrow keys, Tab, Return and Space itself (a fight steered from the
  // keyboard) they move and press nothing and the frame stays hidden; the back key still works.
  // A direction still held when the keys come back repeats only once it has been let go.
  void SetKeysInPlay(bool inPlay);
  bool keysInPlay() const { return keysInPlay_; }
  // What could take the focus now, in drawing order, with their screen rectangles.
  struct Target {
    Component* component;
    Rect rect;
  };
  std::vector<Target> Targets() const;

 private:
  enum class Move { None, Left, Right, Up, Down, Next, Previous };
  Move ReadMove();
  void Step(Move m, const std::vector<Target>& targets);
  // Brings targets_ up to date with the UI; cheap when nothing changed.
  void UpdateTargets() const;
  void CollectTargets(const UiSystem& ui) const;
  static Component* MainTarget(const std::vector<Target>& targets);
  bool PressCancel();
  const Target* Find(const std::vector<Target>& targets, const Component* c) const;

  HandleBase focused_;
  // Per graphic of UiSystem::laidOut(): the element a tap on it reaches (or nullptr), what kind,
  // the graphic on that element's own object (its rectangle; -1: none) and whether it was
  // interactable; kept while the UI's tree stays the same.
  struct Reach {
    Component* selectable;
    uint8_t kind;
    bool interactable;
    int rectFrom;
  };
  mutable std::vector<Reach> reach_;
  struct Selectable {
    Component* component;
    uint8_t kind;
  };
  mutable std::vector<Selectable> selectables_;  // shown, as of the last tree
  Component* SelectableAbove(const GameObject* go, uint8_t& kind) const;
  mutable std::vector<Target> targets_;
  mutable const UiSystem* seenUi_ = nullptr;
  mutable uint64_t seenTree_ = 0, seenLayout_ = 0;
  bool shown_ = false;
  bool pointerMode_ = false;  // the last input was a pointer press: keep the frame hidden
  bool registered_ = false;
  bool keysInPlay_ = false;
  bool staleHold_ = false;  // a direction held since the keys were in play
  float held_ = 0;          // seconds the current direction key has been held
  float repeatIn_ = 0;      // seconds to the next repeat
};

}  // namespace engine
