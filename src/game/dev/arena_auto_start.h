// ArenaAutoStart: in a scene without the level flow (the test arena), starts the battle the
// way the flow will: runs the start zoom, lets time run at once, shows "GO!" on the
// countdown label if the scene has one, and marks the controls live after a short look at
// the fighters, so their markers go away.
#pragma once

#include "engine/core/component.h"

namespace game {

class CountdownReadyEffect;

class ArenaAutoStart : public engine::Component {
 public:
  float delaySeconds = 1.5f;                       // real seconds the markers stay up
  engine::Handle<CountdownReadyEffect> countdown;  // scene, optional

  void Start() override;

 private:
  engine::Coroutine GoLive();
};

}  // namespace game
