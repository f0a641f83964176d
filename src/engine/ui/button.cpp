#include "engine/ui/button.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_COMPONENT(Button, ENGINE_FIELD(Button, interactable), ENGINE_FIELD(Button, defaultFocus),
                 ENGINE_FIELD(Button, cancel), ENGINE_FIELD(Button, targetGraphic), ENGINE_FIELD(Button, normalColor),
                 ENGINE_FIELD(Button, pressedColor), ENGINE_FIELD(Button, disabledColor),
                 ::engine::MakeField("onClick", &Button::onClickCalls));

Graphic* Button::Target() const {
  if (targetGraphic) return targetGraphic.get();
  // The object's own graphic, kept: components are only ever appended, so the first graphic
  // stays the first while it lives, and a cast of every component each frame found it again.
  if (!ownGraphic_ || ownGraphic_->destroyRequested()) ownGraphic_ = GetComponent<Graphic>();
  return ownGraphic_.get();
}

void Button::Tint() {
  Graphic* g = Target();
  if (!g) return;
  // Disabled outranks pressed, so a button switched off in mid-press shows disabledColor at the
  // next tint.
  g->SetTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::OnPointerClick() {
  if (!CanClick()) return;
  if (!onClickCalls.empty()) InvokePersistentCalls(onClickCalls, "button \"" + gameObject()->name + "\"");
  onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
  pressed_ = interactable;
  Tint();
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  Tint();
}

void Button::OnEnable() {
  UiSystem::MarkChanged(*this);
  Tint();
}

void Button::OnDisable() {
  UiSystem::MarkChanged(*this);
  pressed_ = false;
  if (Graphic* g = Target()) g->SetTint(normalColor);
}

}  // namespace engine
