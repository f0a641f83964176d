// MusicAndSoundMan: applies the music, sound and vibration settings to every audio source
// under it (sources tagged "MUSIC" follow the music setting, the others the sound setting)
// and to the vibration flag.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

class MusicAndSoundMan : public engine::Component {
 public:
  static inline engine::Handle<MusicAndSoundMan> Instance;

  std::vector<engine::Handle<engine::AudioSource>> AD;  // gathered when shown
  bool isMusic = false, isSound = false;

  void OnEnable() override;
  void Start() override;
  void changeInfo();
  // A stored volume setting, 0..1; 1 when never set, damaged values read as 1.
  static float StoredVolume(const char* key);
};

}  // namespace game
