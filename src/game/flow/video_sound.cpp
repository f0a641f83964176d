#include "game/flow/video_sound.h"

#include "engine/core/game_object.h"

namespace game {

void VideoSound::Find() {
  static const char* const names[] = {"SoundDame", "SoundHit", "MusicCountTime", "MusicBg"};
  for (size_t i = 0; i < sources.size(); ++i) {
    engine::GameObject* go = engine::GameObject::Find(names[i]);
    sources[i] = go ? go->GetComponent<engine::AudioSource>() : nullptr;
  }
}

void VideoSound::SetVolume(float volume) {
  for (auto& s : sources)
    if (engine::AudioSource* source = s.get()) source->volume = volume;
}

float VideoSound::firstVolume() const {
  const engine::AudioSource* first = sources[0].get();
  return first ? first->volume : 1.f;
}

}  // namespace game
