// MusicManager: the looping background music, a random track of clipsBG, and the countdown.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

class MusicManager : public engine::Component {
 public:
  static inline engine::Handle<MusicManager> Instance;

  std::vector<std::shared_ptr<engine::AudioClip>> clipsBG;  // background tracks
  engine::Handle<engine::AudioSource> adCountTime;          // the countdown
  engine::Handle<engine::AudioSource> admusicBG;            // the music

  void OnEnable() override { Instance = this; }

  // A random track, looping, from its start.
  void playClipBG();
  void stopMusic();
  // Restarts the countdown sound.
  void PlayClip();
  // Index of the next track: every track of the list can be chosen; -1 without tracks.
  static int randomIndex(int trackCount);
};

}  // namespace game
