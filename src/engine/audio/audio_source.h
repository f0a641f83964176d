// AudioSource: plays clips from an object.
//
// The source keeps its own timeline on the audio clock (AudioListener::clock), so isPlaying
// and time behave the same with a sound device and headless: a clip plays for its length,
// a looping one until stopped. Rules:
// - Play starts the clip from the start (or from SetTime); on a paused source it resumes.
// - PlayOneShot plays a clip over whatever plays, once, without touching `clip` or `time`.
// - isPlaying is true while any of the source's sounds runs: the clip or a one-shot.
// - Pause holds every sound of the source (isPlaying false); UnPause resumes them.
// - Stop ends every sound of the source, one-shots included, and rewinds to 0.
// - mute and volume only change what is heard; the timeline runs on.
// - A disabled source or a missing clip: the call does nothing and logs a warning.
// Deactivating the object stops the source; playOnAwake plays `clip` when it is enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1; values outside are clamped when applied
  // The player's volume for this source's kind of sound (music, effects), 0..1, times volume;
  // kept apart from volume so a setting never rewrites what the sound designer chose.
  float mixVolume = 1;
  bool mute = false;
  bool loop = false;  // read by Play; a change while playing applies from the next frame
  bool playOnAwake = true;

  ~AudioSource() override;

  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Seconds into `clip` (0 when stopped). Setting it while playing jumps; before Play, sets
  // where Play starts. Clamped to the clip's length.
  float time() const;
  void SetTime(float seconds);
  // What is heard: volume and mixVolume clamped to 0..1, 0 when muted, times the listener's volume.
  float effectiveVolume() const;
  // What the source sounds now, for reports: its clip while that runs, else its newest one-shot.
  // False when nothing of it runs; a paused sound still counts.
  struct Sounding {
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool paused = false;
  };
  bool sounding(Sounding& out) const;

  void OnEnable() override;
  void OnDisable() override;
  // Once a frame (the audio system): forgets finished sounds, passes volume and loop changes on.
  void Sync();

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double offset = 0;     // seconds into the clip at startedAt (or where it was paused)
    double startedAt = 0;  // audio clock
    bool loop = false;
    bool paused = false;
    float volumeScale = 1;
    uint64_t id = 0;  // the sound device's voice; 0 when nothing is heard
  };
  static double Elapsed(const Voice& v, double now);
  static bool Ended(const Voice& v, double now);
  bool CanPlay(const char* what, const AudioClip* c) const;
  uint64_t StartVoice(const Voice& v) const;
  void ReleaseEnded(double now);
  void Release(Voice& v);
  void Detach();

  std::optional<Voice> main_;  // held in place: a sound per hit allocates nothing
  std::vector<Voice> oneShots_;
  double pendingTime_ = 0;
  float appliedGain_ = -1;
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
