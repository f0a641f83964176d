// The death-burst fronts a dying fighter's collapse calls: HitCircleBMan (the ring) and
// HitBMan (the burst). Each shows a copy from its pool `ob`; the Instance of each hears the
// collapse's events.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/fight/event_channel.h"

namespace game {

class CreateObjectPooling;
struct DeathRingDue;
struct DeathBurstDue;

class HitCircleBMan : public engine::Component {
 public:
  static inline engine::Handle<HitCircleBMan> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  virtual void play(engine::Vector3 position);
  void Awake() override;
  HitCircleBMan();

 private:
  void OnRingDue(const DeathRingDue& due);
  EventSubscription onRing_;
};

class HitBMan : public engine::Component {
 public:
  static inline engine::Handle<HitBMan> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  virtual void play(engine::Vector3 position);
  void Awake() override;
  HitBMan();

 private:
  void OnBurstDue(const DeathBurstDue& due);
  EventSubscription onBurst_;
};

}  // namespace game
