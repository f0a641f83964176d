// ClickProbe: the smallest clickable component, for demo scenes and automation tests (the
// UI's Button is the real one). Each click counts, stores the count in a preference when
// prefKey is set, shows or hides `toggle` when set, and logs "ClickProbe: <name> clicked".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_click_handler.h"

namespace engine {

class ClickProbe : public Component, public PointerClickHandler {
 public:
  bool interactable = true;
  std::string prefKey;
  Handle<GameObject> toggle;
  int clicks = 0;

  bool CanClick() const override { return interactable && isActiveAndEnabled(); }
  void OnPointerClick() override;
};

}  // namespace engine
