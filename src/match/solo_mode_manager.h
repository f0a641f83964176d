// SoloModeManager and Multiplayer: the two-player arenas' result panel and versus start.
// They come with the two-player modes; until a scene carries them, Instance stays null and
// the level flow and the HUD skip them.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class SoloModeManager : public engine::Component {
 public:
  static inline engine::Handle<SoloModeManager> Instance;
  virtual void clickPause();
  // The battle ended; `player` is the winner ("1" or "2").
  virtual void _OnEndGame(const std::string& player);
};

class Multiplayer : public engine::Component {
 public:
  static inline engine::Handle<Multiplayer> Instance;
  virtual void clickVersus();
};

}  // namespace game
