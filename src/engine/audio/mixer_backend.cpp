// The SDL_mixer backend: every voice is a chunk on a mixer channel. Seeking and resuming past a
// clip's start play a view of the tail of the decoded chunk; a looping voice then goes on
// with the whole chunk.
//
// Headroom: the mixer adds channels and saturates, so a few loud sounds at once (several hits,
// a shot, a death) would clip. Each decoded clip's peak is known, so when the sounding voices'
// peaks times their gains add up past kHeadroom, every channel is scaled down together until
// they fit: the sum of the voices can then never reach full scale.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/debug.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kFirstMixChannels = 32;
constexpr float kHeadroom = 0.95f;  // the most the sounding voices' peaks may add up to

// Rounded down, so a scaled sum stays under its bound.
int MixVolume(float gain) { return static_cast<int>(std::floor(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// The largest sample of a decoded chunk, 0..1 of full scale (1 for a format not read here).
float ChunkPeak(const Mix_Chunk* chunk, Uint16 format) {
  if (format != AUDIO_S16SYS) return 1;
  const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
  int peak = 0;
  for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return static_cast<float>(peak) / 32768.f;
}

class MixerBackend : public AudioBackend {
 public:
  explicit MixerBackend(bool listenerPaused) : listenerPaused_(listenerPaused) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    frequency_ = frequency;
    format_ = format;
    mixChannels_ = Mix_AllocateChannels(kFirstMixChannels);
    Mix_SetPostMix(&MixerBackend::Meter, this);
  }

  ~MixerBackend() override {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_) FreeTail(v);
    for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "SDL_mixer"; }

  VoiceId Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop, float gain) override {
    Mix_Chunk* chunk = Decoded(clip);
    if (!chunk) return 0;
    Voice v{clip, chunk, nullptr, FreeChannel(), loop, false, gain, chunks_[clip.get()].peak};
    voices_.emplace(nextId_, v);
    Rebalance();  // the new voice's channel volume is set before it starts
    Play(voices_.at(nextId_), offsetSeconds);
    if (listenerPaused_) Mix_Pause(v.channel);
    return nextId_++;
  }

  void Stop(VoiceId id) override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Mix_HaltChannel(it->second.channel);
    FreeTail(it->second);
    voices_.erase(it);
    Rebalance();
  }

  void SetPaused(VoiceId id, bool paused) override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.paused == paused) return;
    it->second.paused = paused;
    if (paused) Mix_Pause(it->second.channel);
    Rebalance();
    if (!paused && !listenerPaused_) Mix_Resume(it->second.channel);
  }

  void SetGain(VoiceId id, float gain) override {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.gain == gain) return;
    it->second.gain = gain;
    Rebalance();
  }

  void SetListenerPaused(bool paused) override {
    listenerPaused_ = paused;
    for (auto& [id, v] : voices_)
      if (paused) Mix_Pause(v.channel);
      else if (!v.paused) Mix_Resume(v.channel);
  }

  void Tick() override {
    for (auto& [id, v] : voices_) {
      // Mix_Playing also counts paused channels, so a paused tail is kept.
      if (!v.tail || Mix_Playing(v.channel)) continue;
      FreeTail(v);  // the tail has played out: a looping voice goes on from the start
      if (v.loop) Mix_PlayChannel(v.channel, v.chunk, -1);
    }
    std::erase_if(chunks_, [](auto& entry) {
      // An expired clip means no voice uses the chunk, since a voice owns its clip.
      if (!entry.second.clip.expired()) return false;
      Mix_FreeChunk(entry.second.chunk);
      return true;
    });
  }

  int soundingVoices() const override { return Mix_Playing(-1); }

  float loudestVoice() const override {
    float loudest = 0;
    for (auto& [id, v] : voices_)
      if (Mix_Playing(v.channel)) loudest = std::max(loudest, std::clamp(v.gain, 0.f, 1.f));
    return loudest;
  }

  float TakeOutputPeak() override { return static_cast<float>(outputPeak_.exchange(0)) / 32768.f; }

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;  // keeps the decoded chunk in use
    Mix_Chunk* chunk;
    Mix_Chunk* tail;  // a view into chunk, when started past the beginning
    int channel;
    bool loop;
    bool paused;
    float gain;  // as the source asks for it, before the headroom
    float peak;  // the clip's
  };
  struct Decode {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk;
    float peak;
  };

  // Every channel at its voice's gain, all scaled down together when their peaks would add up
  // past the headroom. A paused voice is not heard, so it takes no share.
  void Rebalance() {
    float sum = 0;
    for (auto& [id, v] : voices_)
      if (!v.paused) sum += std::clamp(v.gain, 0.f, 1.f) * v.peak;
    const float scale = sum > kHeadroom ? kHeadroom / sum : 1.f;
    for (auto& [id, v] : voices_) Mix_Volume(v.channel, MixVolume(v.gain * scale));
  }

  // On the audio thread, after the channels are mixed: the loudest sample since it was last read.
  static void Meter(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<MixerBackend*>(self);
    if (backend->format_ != AUDIO_S16SYS) return;
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = 0;
    for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    int seen = backend->outputPeak_.load();
    while (peak > seen && !backend->outputPeak_.compare_exchange_weak(seen, peak)) {
    }
  }

  Mix_Chunk* Decoded(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
      if (it->second.clip.lock() == clip) return it->second.chunk;
      Mix_FreeChunk(it->second.chunk);  // an earlier clip at the same address
      chunks_.erase(it);
    }
    const auto& bytes = clip->encoded();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
      if (failed_.insert(clip->name).second)
        Debug::LogError("AudioClip \"" + clip->name + "\": the sound device cannot decode it (" + Mix_GetError() + ")");
      return nullptr;
    }
    chunks_[clip.get()] = {clip, chunk, ChunkPeak(chunk, format_)};
    return chunk;
  }

  void Play(Voice& v, double offsetSeconds) {
    // Cut to whole frames before bytes are counted, so the tail does not begin inside a frame: 1.5
    // s at 44100 Hz and 4 bytes a frame is 66150 frames, 264600 bytes.
    const Uint32 skip = static_cast<Uint32>(std::max(0.0, offsetSeconds) * frequency_) * frameBytes_;
    if (skip == 0) {
      Mix_PlayChannel(v.channel, v.chunk, v.loop ? -1 : 0);
      return;
    }
    if (skip >= v.chunk->alen) return;  // at the very end: nothing left to hear
    v.tail = Mix_QuickLoad_RAW(v.chunk->abuf + skip, v.chunk->alen - skip);
    if (v.tail) Mix_PlayChannel(v.channel, v.tail, 0);
  }

  void FreeTail(Voice& v) {
    if (!v.tail) return;
    // Halted first, as the mixer could still be playing from the chunk about to be freed.
    Mix_HaltChannel(v.channel);
    Mix_FreeChunk(v.tail);  // a view: frees the header only
    v.tail = nullptr;
  }

  // A channel no voice owns and that has fallen silent; more channels when all are taken.
  int FreeChannel() {
    std::set<int> owned;
    for (auto& [id, v] : voices_) owned.insert(v.channel);
    for (int c = 0; c < mixChannels_; ++c)
      if (!owned.count(c) && !Mix_Playing(c)) return c;
    // With all 32 channels taken the mixer grows to 64, and channel 32, the first new one, is
    // returned.
    const int first = mixChannels_;
    mixChannels_ = Mix_AllocateChannels(mixChannels_ * 2);
    return first;
  }

  std::map<VoiceId, Voice> voices_;
  std::map<const AudioClip*, Decode> chunks_;
  std::set<std::string> failed_;  // clip names already reported
  VoiceId nextId_ = 1;
  int frameBytes_ = 4, frequency_ = kFrequency, mixChannels_ = 0;
  Uint16 format_ = AUDIO_S16SYS;
  std::atomic<int> outputPeak_{0};
  bool listenerPaused_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateMixerBackend(bool listenerPaused, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  // A buffer of 1024 frames is about 23 ms at 44100 Hz.
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, 1024) != 0) {
    *error = Mix_GetError();
    // Undoes the init above, so a failed open does not leave the audio subsystem held.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  Debug::Log(std::string("audio: SDL_mixer on ") + SDL_GetCurrentAudioDriver());
  return std::make_unique<MixerBackend>(listenerPaused);
}

}  // namespace engine
