// OldTVScript: the short old-television flicker over the battle, replayed each time the
// battle camera starts gliding. twAl fades the overlay; it should run in real time.
#pragma once

#include "engine/core/component.h"

namespace engine {
class TweenAlpha;
}

namespace game {

class OldTVScript : public engine::Component {
 public:
  engine::Handle<engine::TweenAlpha> twAl;  // scene
  int plays = 0;                            // flickers played (diagnostics and tests)

  // Replays the fade from its beginning.
  virtual void PlayOldTV();
  void OffOldTV();
};

}  // namespace game
