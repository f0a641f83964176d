// The SDL_mixer backend: every voice is a chunk on a mixer channel. Seeking and resuming past a
// clip's start play a view of the tail of the decoded chunk; a looping voice then goes on
// with the whole chunk.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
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

// Clamped on both sides: a volumeScale above 1 can push the gain past 1, and Mix_Volume takes -1
// as a question, not a level. A gain of 0.5 gives 64 of 128.
int MixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// Maps voice ids to channels and clips to decoded chunks. Start decodes or reuses the chunk and
// claims a channel, which the voice owns until Stop, even after its sound has run out. The voice's
// shared clip keeps the chunk alive, and Tick frees chunks whose clip is gone. Tick also moves a
// looping voice from its tail to the whole chunk, so without it such a loop falls silent.
class MixerBackend : public AudioBackend {
 public:
  explicit MixerBackend(bool listenerPaused) : listenerPaused_(listenerPaused) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another format than asked for, and chunks are decoded to the one
    // reported here, so seeking must count in its units.
    Mix_QuerySpec(&frequency, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    frequency_ = frequency;
    mixChannels_ = Mix_AllocateChannels(kFirstMixChannels);
  }

  ~MixerBackend() override {
    // Channels are halted first, then the tails go, then the chunks whose memory the tails point
    // into, all before the mixer closes.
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
    Voice v{clip, chunk, nullptr, FreeChannel(), loop, false};
    Mix_Volume(v.channel, MixVolume(gain));
    Play(v, offsetSeconds);
    // Comes after Play, because starting a channel clears its pause.
    if (listenerPaused_) Mix_Pause(v.channel);
    const VoiceId id = nextId_++;
    voices_.emplace(id, v);
    return id;
  }

  void Stop(VoiceId id) override {
    auto it = voices_.find(id);
    // Id 0 is not in the map, as nextId_ starts at 1, so stopping a silent voice does nothing.
    if (it == voices_.end()) return;
    Mix_HaltChannel(it->second.channel);
    FreeTail(it->second);
    voices_.erase(it);
  }

  void SetPaused(VoiceId id, bool paused) override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Remembered even while the listener is paused, so that SetListenerPaused(false) resumes only
    // the voices not held on their own.
    it->second.paused = paused;
    if (paused) Mix_Pause(it->second.channel);
    else if (!listenerPaused_) Mix_Resume(it->second.channel);
  }

  void SetGain(VoiceId id, float gain) override {
    if (auto it = voices_.find(id); it != voices_.end()) Mix_Volume(it->second.channel, MixVolume(gain));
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
    int loudest = 0;
    for (auto& [id, v] : voices_)
      if (Mix_Playing(v.channel)) loudest = std::max(loudest, Mix_Volume(v.channel, -1));
    return static_cast<float>(loudest) / MIX_MAX_VOLUME;
  }

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;  // keeps the decoded chunk in use
    Mix_Chunk* chunk;
    Mix_Chunk* tail;  // a view into chunk, when started past the beginning
    int channel;
    bool loop;
    bool paused;
  };
  struct Decode {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk;
  };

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
      // The insert succeeds once per clip name, so repeated starts log one error.
      if (failed_.insert(clip->name).second)
        Debug::LogError("AudioClip \"" + clip->name + "\": the sound device cannot decode it (" + Mix_GetError() + ")");
      return nullptr;
    }
    chunks_[clip.get()] = {clip, chunk};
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
