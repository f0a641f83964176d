// SlowMotionScript: owns the battle's time scale (slow motion on hits and deaths, zoom).
// Other components reach it through Instance and skip the call while it is null.
#pragma once

#include "engine/core/component.h"

namespace game {

class SlowMotionScript : public engine::Component {
 public:
  static inline engine::Handle<SlowMotionScript> Instance;
  float timeScale = 1;  // the battle's normal time scale

  virtual void _SlowOnHit();
  virtual void _slowOnDeath();
};

}  // namespace game
