// The hit-effect fronts the limb code calls at a contact point: HiAManScript (the sparks),
// HitCircleManager (the ring) and HitSmokeManager (the smoke of contacts that do no damage,
// throttled to one per unit of distance, with the hit sound). Each shows a copy from its
// pool `ob`; callers skip them while Instance is null.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class CreateObjectPooling;

// Virtual so that tests can stand in a recorder.
class HiAManScript : public engine::Component {
 public:
  static inline engine::Handle<HiAManScript> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  virtual void play(engine::Vector3 position);
  void Awake() override;
};

class HitCircleManager : public engine::Component {
 public:
  static inline engine::Handle<HitCircleManager> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  virtual void playHit(engine::Vector3 position);
  void Start() override;
};

class HitSmokeManager : public engine::Component {
 public:
  static inline engine::Handle<HitSmokeManager> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  engine::Vector3 posLate;                 // where the last smoke played

  static constexpr float kMinDistance = 1;

  // A smoke and the hit sound, unless the last smoke was within 1 unit of position.
  virtual void playEffect(engine::Vector3 position);
  void Start() override;
};

}  // namespace game
