// VideoSound: the four sources the home screen and the shop silence while a video plays
// ("SoundDame", "SoundHit", "MusicCountTime", "MusicBg"); a missing one is skipped.
#pragma once

#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

struct VideoSound {
  std::array<engine::Handle<engine::AudioSource>, 4> sources;

  // Finds the sources by their objects' names in the active scene.
  void Find();
  void SetVolume(float volume);
  // The first source's volume (1 when it is missing), for the log.
  float firstVolume() const;
};

}  // namespace game
