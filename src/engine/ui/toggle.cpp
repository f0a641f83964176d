#include "engine/ui/toggle.h"

#include "engine/core/component_registry.h"

namespace engine {

ENGINE_COMPONENT(Toggle, ENGINE_FIELD(Toggle, isOn), ENGINE_FIELD(Toggle, interactable), ENGINE_FIELD(Toggle, graphic));

void Toggle::ShowState() {
  if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowState();
}

void Toggle::SetIsOn(bool on) {
  const bool changed = on != isOn;
  SetIsOnWithoutNotify(on);
  if (changed) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick() {
  if (CanClick()) SetIsOn(!isOn);
}

}  // namespace engine
