/*
 * Shows a button's state as a tint on its graphic and turns a click into calls, those from scene
 * data before those added by code.
 */
#include "engine/ui/button.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace engine {

RAGBRAWL_COMPONENT(Button, RAGBRAWL_FIELD(Button, interactable), RAGBRAWL_FIELD(Button, defaultFocus), RAGBRAWL_FIELD(Button, cancel), RAGBRAWL_FIELD(Button, targetGraphic),
                   RAGBRAWL_FIELD(Button, normalColor), RAGBRAWL_FIELD(Button, pressedColor),
                   RAGBRAWL_FIELD(Button, disabledColor), ::engine::MakeField("onClick", &Button::onClickCalls));

Graphic* Button::Target() const { return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>(); }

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

void Button::OnDisable() {
  pressed_ = false;
  // Sets normalColor directly, since Tint() would pick disabledColor for a button that is not
  // interactable.
  if (Graphic* g = Target()) g->SetTint(normalColor);
}

}  // namespace engine
