#include "engine/audio/audio_device.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

// A device being opened on a worker thread; the main thread takes it over once done.
struct Opening {
  std::thread worker;
  std::atomic<bool> done{false};
  std::unique_ptr<AudioBackend> device;
  std::string error;
};
Opening* g_opening = nullptr;

void Adopt(std::unique_ptr<AudioBackend> device, const std::string& error) {
  if (!device) {
    Debug::LogWarning("audio: no sound device (" + error + "); the game plays silently");
    return;
  }
  g_device = std::move(device);
  g_device->SetListenerPaused(AudioListener::effectivelyPaused());  // it may have changed meanwhile
}

// Waits for a background open (when wait, or when it is done already) and takes its result.
void FinishOpening(bool wait) {
  if (!g_opening || (!wait && !g_opening->done.load(std::memory_order_acquire))) return;
  // The join comes before anything is read or deleted: after it the worker no longer touches the
  // Opening.
  g_opening->worker.join();
  Opening* o = g_opening;
  g_opening = nullptr;
  Adopt(std::move(o->device), o->error);
  delete o;
}

}  // namespace

AudioBackend& CurrentAudioBackend() {
  if (g_opening) FinishOpening(false);
  return g_device ? *g_device : static_cast<AudioBackend&>(g_headless);
}

bool AudioDevice::Open() {
  // A pending background open is settled first, so the two do not both open a device; if it
  // failed, this tries again.
  FinishOpening(true);
  if (g_device) return true;
  std::string error;
  std::unique_ptr<AudioBackend> device = CreateMixerBackend(AudioListener::effectivelyPaused(), &error);
  Adopt(std::move(device), error);
  return g_device != nullptr;
}

void AudioDevice::OpenInBackground() {
  if (g_device || g_opening) return;
#ifdef __EMSCRIPTEN__
  // A page has no threads; opening the browser's audio costs little anyway.
  Open();
  return;
#endif
  auto* o = new Opening;
  const bool paused = AudioListener::effectivelyPaused();
  o->worker = std::thread([o, paused] {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // the sound libraries keep what they allocate for the process's life
#endif
    o->device = CreateMixerBackend(paused, &o->error);
    o->done.store(true, std::memory_order_release);
  });
  g_opening = o;
}

void AudioDevice::Close() {
  FinishOpening(true);
  g_device.reset();
}

bool AudioDevice::isOpen() {
  if (g_opening) FinishOpening(false);
  return g_device != nullptr;
}

const char* AudioDevice::backendName() { return CurrentAudioBackend().name(); }

int AudioDevice::soundingVoices() { return CurrentAudioBackend().soundingVoices(); }

float AudioDevice::loudestVoice() { return CurrentAudioBackend().loudestVoice(); }

float AudioDevice::TakeOutputPeak() { return CurrentAudioBackend().TakeOutputPeak(); }

}  // namespace engine
