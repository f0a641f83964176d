// Button: when clicked (pressed and released over it) while interactable, runs the calls its
// scene data names ("onClick", see persistent_call.h), then the handlers code added to
// onClick. Tints its target graphic by state: normal, pressed, disabled.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Component, public PointerClickHandler, public PointerDownHandler, public PointerUpHandler {
 public:
  bool interactable = true;
  bool defaultFocus = false;      // the main button of its panel: takes the keyboard focus when shown
  bool cancel = false;            // its panel's way out (a Close): the back key presses it while reachable
  Handle<Graphic> targetGraphic;  // none: the graphic on this object
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<PersistentCall> onClickCalls;  // scene data "onClick"
  Event<> onClick;                           // handlers added by code

  bool CanClick() const override { return interactable && isActiveAndEnabled(); }
  void OnPointerClick() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool isPressed() const { return pressed_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { Tint(); }

 private:
  Graphic* Target() const;
  void Tint();
  bool pressed_ = false;
  mutable Handle<Graphic> ownGraphic_;  // Target() without a targetGraphic
};

}  // namespace engine
