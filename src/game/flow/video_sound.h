// VideoSound: the four sources the home screen and the shop silence while a video plays
// ("SoundDame", "SoundHit", "MusicCountTime", "MusicBg", from the SoundManager and Audio
// prefabs); a missing one is skipped.
#pragma once

#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

struct VideoSound {
  std::array<engine::Handle<engine::AudioSource>, 4> sources;

  // Finds the sources by their objects' names in the active scene.
  void Find();
  // Silences the sources, keeping their volumes; Up gives them back (the music plays below
  // full volume). Up without a Down, or a second Up, changes nothing.
  void Down();
  void Up();
  // The first source's volume (1 when it is missing), for the log.
  float firstVolume() const;

 private:
  std::array<float, 4> kept_{};
  bool down_ = false;
};

}  // namespace game
