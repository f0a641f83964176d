// ScreenProbe: what a player sees, for automation. Every shown UI element of the shown
// screen-space canvases (in drawing order, canvases by sortingOrder), the camera, and the
// level flow's state when the game registered a provider for it.
//
// An element is a graphic's object: its path from its root object ("GUI/Button"), its kind
// (button, toggle, slider, joystick, text or image: the first such component on the object;
// any other click handler counts as a button),
// its text (a Text on it, else for a button or toggle the first Text below it, its label),
// whether a player's tap at its centre would work it now (it can be clicked or dragged, and
// the topmost thing under that point is it or a part of it, not an input blocker or a panel
// over it), whether the keyboard focus is shown on it, and its rectangle in screen pixels from
// the top-left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/data/data_value.h"
#include "engine/render/rect.h"

namespace engine {

class GameObject;

struct ScreenElement {
  std::string path;
  std::string kind;
  std::string text;
  bool hasText = false;
  bool clickable = false;
  bool focused = false;  // the keyboard focus is shown on it
  Rect rect;
  GameObject* object = nullptr;  // valid until the world changes
};

class ScreenProbe {
 public:
  static std::vector<ScreenElement> Elements();
  // The clickable element at this path, or nullptr (with *why).
  static bool IsClickable(const std::string& path);
  // The keyboard focus is shown on the element at this path.
  static bool IsFocused(const std::string& path);
  // A shown text element with exactly this text.
  static bool ShowsText(const std::string& text);
  // Works the clickable element showing this text (a caption inside a button counts for it);
  // false with *why when there is none.
  static bool ClickText(const std::string& text, std::string* why);

  // [{"path", "kind", "text", "clickable", "focused", "rect": [x, y, width, height]}], for the report.
  static DataValue ScreenData();
  // {"position": [x, y], "size": [width, height]} of the main camera's view, or null.
  static DataValue CameraData();

  // The game registers what its level flow is doing ("opening", "countdown", "running",
  // "paused", "won", "lost"); an empty answer, or no provider, reads as null.
  static void SetFlowStateProvider(std::function<std::string()> provider);
  static std::string FlowState();
};

// The path of an object from its root ("GUI/panel/btnNext").
std::string ObjectPath(const GameObject* go);

}  // namespace engine
