// AudioSystem: the world's enabled audio sources, synced with the sound device once a frame.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace engine {

class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Audio; }
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  const std::vector<AudioSource*>& sources() const { return sources_; }
  void Render() override;

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
