#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"

namespace engine {

void AudioSystem::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::Render() {
  // Sync cannot add or remove sources, so the list is stable here.
  for (AudioSource* s : sources_) s->Sync();
  CurrentAudioBackend().Tick();
}

}  // namespace engine
