// GUIManager: the level flow controller of a battle scene (opening, pause, lose, win).
#pragma once

#include "engine/core/component.h"

namespace game {

class GUIManager : public engine::Component {
 public:
  static inline engine::Handle<GUIManager> Instance;
  bool EndlessMode = false;   // scene: the endless arena
  bool TwoPlayerSolo = false; // scene: two players on one device
  bool modeBoxer = false;     // scene: boxer mode
  bool endMode = false;       // the level is the last of its mode

  virtual void OnLose();
  virtual void OnCompleted();
};

}  // namespace game
