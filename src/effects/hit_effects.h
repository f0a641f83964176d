// The hit-effect fronts the limb code calls at a contact point: HiAManScript (the hit flash),
// HitCircleManager (the ring) and HitSmokeManager (the smoke of contacts that do no damage).
// Their pools come with the effects subsystem; callers skip them while Instance is null.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// Virtual so that tests can stand in a recorder.
class HiAManScript : public engine::Component {
 public:
  static inline engine::Handle<HiAManScript> Instance;
  virtual void play(engine::Vector3 position);
};

class HitCircleManager : public engine::Component {
 public:
  static inline engine::Handle<HitCircleManager> Instance;
  virtual void playHit(engine::Vector3 position);
};

class HitSmokeManager : public engine::Component {
 public:
  static inline engine::Handle<HitSmokeManager> Instance;
  virtual void playEffect(engine::Vector3 position);
};

}  // namespace game
