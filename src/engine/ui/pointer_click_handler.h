// PointerClickHandler: a component a click can reach (buttons, toggles). Automation and the
// UI's hit-testing both click through it.
#pragma once

namespace engine {

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  // Whether a click would do anything now (interactable and shown).
  virtual bool CanClick() const = 0;
  virtual void OnPointerClick() = 0;
};

}  // namespace engine
