// Toggle: an on/off switch; a click flips isOn, shows or hides its check graphic and calls
// onValueChanged with the new state.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Component, public PointerClickHandler {
 public:
  bool isOn = true;
  bool interactable = true;
  Handle<Graphic> graphic;  // the check mark, shown while on
  Event<bool> onValueChanged;

  // Sets the state; handlers run only when it changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  bool CanClick() const override { return interactable && isActiveAndEnabled(); }
  void OnPointerClick() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowState();
};

}  // namespace engine
