// Back and Exit: the back key opens the publisher's exit dialog when the host has one, and
// the game's own exit panel otherwise; the panel's buttons quit or close it. Space opens the
// panel too, but only when it does not press the focused button.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace game {

class Back : public engine::Component {
 public:
  engine::Handle<engine::GameObject> panel;  // "PanelExit" under the object tagged "Ca"
  void Start() override;
  void Update() override;

 private:
  void FindPanel();
  void ShowPanel();
  bool SpacePressesAButton() const;
};

class Exit : public engine::Component {
 public:
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::Button> btnYes, btnNo;
  void Awake() override;
  void OnYes();
  void OnNo();
};

}  // namespace game
