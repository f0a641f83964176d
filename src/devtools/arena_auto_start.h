// ArenaAutoStart: in a scene without the battle HUD's countdown (the test arena), marks the
// battle's controls live after a short look at the fighters, so their markers go away.
#pragma once

#include "engine/core/component.h"

namespace game {

class ArenaAutoStart : public engine::Component {
 public:
  float delaySeconds = 1.5f;  // real seconds the markers stay up

  void Start() override;

 private:
  engine::Coroutine GoLive();
};

}  // namespace game
