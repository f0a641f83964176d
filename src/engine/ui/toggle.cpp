/*
 * Keeps isOn and the check graphic in step, with clicks and code sharing SetIsOn.
 */
#include "engine/ui/toggle.h"

#include "engine/core/component_registry.h"

namespace engine {

RAGBRAWL_COMPONENT(Toggle, RAGBRAWL_FIELD(Toggle, isOn), RAGBRAWL_FIELD(Toggle, interactable),
                   RAGBRAWL_FIELD(Toggle, graphic));

void Toggle::ShowState() {
  if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowState();
}

void Toggle::SetIsOn(bool on) {
  // Compared before the new state is stored; handlers run last, so they already see it in isOn.
  const bool changed = on != isOn;
  SetIsOnWithoutNotify(on);
  if (changed) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick() {
  if (CanClick()) SetIsOn(!isOn);
}

}  // namespace engine
