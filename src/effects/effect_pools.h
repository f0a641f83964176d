// The pooled death bursts: HitCircleBMan (the ring) and HitBMan (the splash).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class HitCircleBMan : public engine::Component {
 public:
  static inline engine::Handle<HitCircleBMan> Instance;
  virtual void play(engine::Vector3 position);
};

class HitBMan : public engine::Component {
 public:
  static inline engine::Handle<HitBMan> Instance;
  virtual void play(engine::Vector3 position);
};

}  // namespace game
