// The death-burst fronts a dying fighter's collapse calls: HitCircleBMan (the ring) and
// HitBMan (the burst). Each shows a copy from its pool `ob`; callers skip them while
// Instance is null.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class CreateObjectPooling;

class HitCircleBMan : public engine::Component {
 public:
  static inline engine::Handle<HitCircleBMan> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  virtual void play(engine::Vector3 position);
  void Awake() override;
};

class HitBMan : public engine::Component {
 public:
  static inline engine::Handle<HitBMan> Instance;
  engine::Handle<CreateObjectPooling> ob;  // scene
  virtual void play(engine::Vector3 position);
  void Awake() override;
};

}  // namespace game
