/*
 * Mutes and restores a fixed set of audio sources. Find must run first to fill the handles; Down
 * then keeps each volume at the same index as its source, and Up writes it back.
 */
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

void VideoSound::Down() {
  for (size_t i = 0; i < sources.size(); ++i)
    if (engine::AudioSource* source = sources[i].get()) {
      if (!down_) kept_[i] = source->volume;  // a second Down keeps the first volumes
      source->volume = 0;
    }
  // Set after the loop, because the test inside must see the old state for each source.
  down_ = true;
}

void VideoSound::Up() {
  if (!down_) return;
  for (size_t i = 0; i < sources.size(); ++i)
    if (engine::AudioSource* source = sources[i].get()) source->volume = kept_[i];
  down_ = false;
}

float VideoSound::firstVolume() const {
  const engine::AudioSource* first = sources[0].get();
  return first ? first->volume : 1.f;
}

}  // namespace game
