// SawBladeScript: a saw blade's grinding sound, played once whenever something starts touching
// the blade and it is not already sounding. The harm itself is the "SPIKES" tag's (limb code).
#pragma once

#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace game {

class SawBladeScript : public engine::Component {
 public:
  engine::Handle<engine::AudioSource> ads;  // scene

  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
