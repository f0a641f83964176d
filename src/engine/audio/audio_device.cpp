#include "engine/audio/audio_device.h"

#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/debug.h"

namespace engine {

namespace {

class HeadlessBackend : public AudioBackend {
 public:
  const char* name() const override { return "headless"; }
  VoiceId Start(const std::shared_ptr<AudioClip>&, double, bool, float) override { return 0; }
  void Stop(VoiceId) override {}
  void SetPaused(VoiceId, bool) override {}
  void SetGain(VoiceId, float) override {}
  void SetListenerPaused(bool) override {}
  void Tick() override {}
  int soundingVoices() const override { return 0; }
  float loudestVoice() const override { return 0; }
};

HeadlessBackend g_headless;
std::unique_ptr<AudioBackend> g_device;

}  // namespace

AudioBackend& CurrentAudioBackend() { return g_device ? *g_device : static_cast<AudioBackend&>(g_headless); }

bool AudioDevice::Open() {
  if (g_device) return true;
  std::string error;
  g_device = CreateMixerBackend(AudioListener::effectivelyPaused(), &error);
  if (!g_device) {
    Debug::LogWarning("audio: no sound device (" + error + "); the game plays silently");
    return false;
  }
  return true;
}

void AudioDevice::Close() { g_device.reset(); }

bool AudioDevice::isOpen() { return g_device != nullptr; }

const char* AudioDevice::backendName() { return CurrentAudioBackend().name(); }

int AudioDevice::soundingVoices() { return CurrentAudioBackend().soundingVoices(); }

float AudioDevice::loudestVoice() { return CurrentAudioBackend().loudestVoice(); }

}  // namespace engine
