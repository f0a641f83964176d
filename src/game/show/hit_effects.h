// The hit-effect fronts the limb code calls at a contact point: HiAManScript (the sparks),
// HitCircleManager (the ring) and HitSmokeManager (the smoke of contacts that do no damage,
// throttled to one per unit of distance, with the hit sound). Each shows a copy from its
// pool `ob`. The Instance of each plays the fight's hits and parried blows.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/fight/event_channel.h"

namespace game {

class CreateObjectPooling;
struct FighterHit;
struct BlowParried;

// Virtual so that tests can stand in a recorder.
class HiAManScript : public engine::Component {
 public:
  static inline engine::Handle<HiAManScript> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  virtual void play(engine::Vector3 position);
  void Awake() override;
  HiAManScript();

 private:
  // The instance among its copies plays a fight's hits.
  void OnFighterHit(const FighterHit& hit);
  EventSubscription onHit_;
};

class HitCircleManager : public engine::Component {
 public:
  static inline engine::Handle<HitCircleManager> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  virtual void playHit(engine::Vector3 position);
  void Start() override;
  HitCircleManager();

 private:
  void OnFighterHit(const FighterHit& hit);
  EventSubscription onHit_;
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
  HitSmokeManager();

 private:
  void OnBlowParried(const BlowParried& blow);
  EventSubscription onParried_;
};

}  // namespace game
