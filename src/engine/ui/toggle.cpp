/*
 * Keeps the check graphic's enabled state equal to isOn, with clicks going through SetIsOn so that
 * listeners are told of a change.
 */
#include "engine/ui/toggle.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_COMPONENT(Toggle, ENGINE_FIELD(Toggle, isOn), ENGINE_FIELD(Toggle, interactable), ENGINE_FIELD(Toggle, graphic));

void Toggle::OnEnable() {
  UiSystem::MarkChanged(*this);
  ShowState();
}
void Toggle::OnDisable() { UiSystem::MarkChanged(*this); }

void Toggle::ShowState() {
  if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowState();
}

void Toggle::SetIsOn(bool on) {
  // Taken before the call below overwrites isOn; listeners run last and see the new state.
  const bool changed = on != isOn;
  SetIsOnWithoutNotify(on);
  if (changed) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick() {
  if (CanClick()) SetIsOn(!isOn);
}

}  // namespace engine
