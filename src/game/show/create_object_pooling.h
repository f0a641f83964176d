// CreateObjectPooling: a fixed pool of ready-made copies of one effect, built when the
// component is created. A request shows the first hidden copy at a position; a copy hides
// itself when its particles are over (HitControl) and is free again. A request finding every
// copy busy is dropped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class CreateObjectPooling : public engine::Component {
 public:
  engine::Handle<engine::GameObject> pref;  // scene: the effect template
  std::vector<engine::Handle<engine::GameObject>> objectsPool;
  int maxnumOb = 0;  // scene: pool size

  // Builds the pool: maxnumOb hidden copies named after the template with their index.
  void khoitao();
  // Shows the first free copy at pos; returns it, or nullptr when the pool is exhausted.
  engine::GameObject* _ChooseEffect(engine::Vector3 pos);
  int busyCount() const;

  void Awake() override;
};

// On each effect template: hides its copy again once its particles are over.
class HitControl : public engine::Component {
 public:
  engine::Handle<engine::ParticleSystem> pars;  // the copy's particle system

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace game
