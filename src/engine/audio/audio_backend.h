// AudioBackend: what the sources tell the sound device (internal to the audio module).
//
// The timeline in AudioSource decides what plays and for how long; a backend only makes it
// heard. The headless backend ignores every call; the SDL_mixer one mixes real channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;  // 0: no voice (nothing is heard)

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts the clip at offsetSeconds into it, at gain 0..1. Loops from the clip's start.
  virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop, float gain) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  // Pauses or resumes everything (the listener), keeping each voice's own pause.
  virtual void SetListenerPaused(bool paused) = 0;
  // Once a frame: housekeeping (finished tails, unused decoded clips).
  virtual void Tick() = 0;
  // Voices the device is mixing right now.
  virtual int soundingVoices() const = 0;
  // The highest gain among them, 0..1.
  virtual float loudestVoice() const = 0;
  // The largest sample of the mixed output since the last call, 0..1 of full scale.
  virtual float TakeOutputPeak() { return 0; }
};

// The backend in use: SDL_mixer while AudioDevice is open, else the headless one.
AudioBackend& CurrentAudioBackend();

// The SDL_mixer backend, or nullptr (with *error) when no device opens.
std::unique_ptr<AudioBackend> CreateMixerBackend(bool listenerPaused, std::string* error);

}  // namespace engine
