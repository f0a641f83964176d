/*
 * Keeps a source's playback as arithmetic on the listener's clock and mirrors it to the sound
 * backend. A source has one main voice, driven by Play, SetTime and Pause, plus any number of
 * overlapping one-shots. A voice stores an offset and the clock time it started from, so position
 * and end are computed, not counted per frame. Ended voices stay in place until ReleaseEnded drops
 * them, which is why the queries test Ended themselves. Sync carries later changes of loop, mute
 * and volume to voices already playing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_COMPONENT(AudioSource, ENGINE_FIELD(AudioSource, clip), ENGINE_FIELD(AudioSource, volume),
                 ENGINE_FIELD(AudioSource, mute), ENGINE_FIELD(AudioSource, loop),
                 ENGINE_FIELD(AudioSource, playOnAwake));

// After OnDisable both calls find nothing left to do, so running them again is harmless.
AudioSource::~AudioSource() {
  Stop();
  Detach();
}

// ---- timeline ----

double AudioSource::Elapsed(const Voice& v, double now) { return v.paused ? v.offset : v.offset + (now - v.startedAt); }

// A clip of zero length counts as ended even when looping, which also keeps zero out of the fmod
// divisors in time and Sync.
bool AudioSource::Ended(const Voice& v, double now) {
  const double length = v.clip->lengthSeconds();
  return length <= 0 || (!v.loop && Elapsed(v, now) >= length);
}

// A voice paused on the source does not count as playing; under a listener pause the clock merely
// stands still, so the answer stays as it was.
bool AudioSource::isPlaying() const {
  const double now = AudioListener::clock();
  if (main_ && !main_->paused && !Ended(*main_, now)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [now](const Voice& v) { return !v.paused && !Ended(v, now); });
}

bool AudioSource::sounding(Sounding& out) const {
  const double now = AudioListener::clock();
  const Voice* v = main_ && !Ended(*main_, now) ? &*main_ : nullptr;
  // Without a live main voice, the most recently started one-shot that has not ended is reported,
  // hence the reverse walk.
  for (auto it = oneShots_.rbegin(); !v && it != oneShots_.rend(); ++it)
    if (!Ended(*it, now)) v = &*it;
  if (!v) return false;
  out = {v->clip.get(), v->loop, v->paused};
  return true;
}

float AudioSource::time() const {
  const double now = AudioListener::clock();
  // With no main voice this is the position the next Play will start from.
  if (!main_) return static_cast<float>(pendingTime_);
  if (Ended(*main_, now)) return 0;
  const double t = Elapsed(*main_, now);
  // A looping voice's elapsed time keeps growing, so it is wrapped: 5 s into a 2 s clip reads as
  // 1.
  return static_cast<float>(main_->loop ? std::fmod(t, main_->clip->lengthSeconds()) : t);
}

void AudioSource::SetTime(float seconds) {
  const double now = AudioListener::clock();
  // Drops a finished main voice first, so that the new position is kept for the next Play instead
  // of moving a voice that is over.
  ReleaseEnded(now);
  const double length = main_ ? main_->clip->lengthSeconds() : clip ? clip->lengthSeconds() : 0;
  const double t = std::isfinite(seconds) ? std::clamp<double>(seconds, 0, length) : 0;
  if (!main_) {
    pendingTime_ = t;
    return;
  }
  main_->offset = t;
  main_->startedAt = now;
  // The backend has no seek, so the voice is stopped and a new one started at the offset just set.
  CurrentAudioBackend().Stop(main_->id);
  main_->id = StartVoice(*main_);
}

float AudioSource::effectiveVolume() const {
  // Tested before the clamp, which would let a NaN through.
  if (mute || !std::isfinite(volume) || !std::isfinite(mixVolume)) return 0;
  return std::clamp(volume, 0.f, 1.f) * std::clamp(mixVolume, 0.f, 1.f) * AudioListener::volume();
}

// ---- control ----

bool AudioSource::CanPlay(const char* what, const AudioClip* c) const {
  // The warning's words only on the way out: a sound started on every hit builds none.
  auto where = [&] { return "AudioSource on \"" + gameObject()->name + "\": " + what; };
  if (!isActiveAndEnabled()) {
    Debug::LogWarning(where() + " ignored, the source is disabled");
    return false;
  }
  if (!c) {
    Debug::LogWarning(where() + " without a clip");
    return false;
  }
  return true;
}

// Reads the voice's offset, startedAt, loop, paused and volumeScale, so callers fill these in
// before calling it and store the id afterwards.
uint64_t AudioSource::StartVoice(const Voice& v) const {
  AudioBackend& backend = CurrentAudioBackend();
  const uint64_t id =
      backend.Start(v.clip, Elapsed(v, AudioListener::clock()), v.loop, effectiveVolume() * v.volumeScale);
  // Start has no paused argument, so a paused voice that is restarted, by SetTime for example, is
  // paused again at once.
  if (v.paused) backend.SetPaused(id, true);
  return id;
}

void AudioSource::Play() {
  if (!CanPlay("Play", clip.get())) return;
  // On a paused source Play resumes, one-shots included, and keeps the old clip and position;
  // otherwise a main voice still there is cut off and replaced.
  if (main_ && main_->paused) {
    UnPause();
    return;
  }
  if (main_) Release(*main_);
  main_ = Voice{};
  main_->clip = clip;
  // The clip may have changed since SetTime: a pending 3 s on a 2 s clip starts at 2, which is its
  // end unless it loops.
  main_->offset = std::min(pendingTime_, clip->lengthSeconds());
  main_->startedAt = AudioListener::clock();
  main_->loop = loop;
  pendingTime_ = 0;
  main_->id = StartVoice(*main_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot", oneShot.get())) return;
  const double now = AudioListener::clock();
  // Clearing out finished voices on each call keeps a source that fires often from piling them up.
  ReleaseEnded(now);
  Voice v;
  v.clip = oneShot;
  v.startedAt = now;
  v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
  v.id = StartVoice(v);
  oneShots_.push_back(std::move(v));
}

void AudioSource::Stop() {
  if (main_) Release(*main_);
  main_.reset();
  for (Voice& v : oneShots_) Release(v);
  oneShots_.clear();
  // Also forgets a position set by SetTime, so the next Play starts from the beginning.
  pendingTime_ = 0;
}

void AudioSource::Pause() {
  const double now = AudioListener::clock();
  // A finished main voice must not be marked paused, or the next Play would resume it instead of
  // starting again.
  ReleaseEnded(now);
  auto hold = [now](Voice& v) {
    if (v.paused) return;
    // Must come before paused is set, since Elapsed then returns the offset alone. A voice started
    // at clock 10 and paused at 12.5 holds 2.5; resumed at 20, it stands at 3.5 when the clock
    // reads 21.
    v.offset = Elapsed(v, now);
    v.paused = true;
    CurrentAudioBackend().SetPaused(v.id, true);
  };
  if (main_) hold(*main_);
  for (Voice& v : oneShots_) hold(v);
}

void AudioSource::UnPause() {
  const double now = AudioListener::clock();
  auto resume = [now](Voice& v) {
    if (!v.paused) return;
    v.startedAt = now;
    v.paused = false;
    CurrentAudioBackend().SetPaused(v.id, false);
  };
  if (main_) resume(*main_);
  for (Voice& v : oneShots_) resume(v);
}

// ---- housekeeping ----

void AudioSource::Release(Voice& v) {
  CurrentAudioBackend().Stop(v.id);
  v.id = 0;
}

void AudioSource::ReleaseEnded(double now) {
  if (main_ && Ended(*main_, now)) {
    Release(*main_);
    main_.reset();
  }
  for (Voice& v : oneShots_)
    if (Ended(v, now)) Release(v);
  // Uses the same now as the loop above, so exactly the voices just released are erased.
  std::erase_if(oneShots_, [now](const Voice& v) { return Ended(v, now); });
}

void AudioSource::Sync() {
  const double now = AudioListener::clock();
  ReleaseEnded(now);
  if (main_ && main_->loop != loop) {  // re-base so the change starts from the current position
    const double length = main_->clip->lengthSeconds();
    // Wrapping matters when loop is switched off: 5 s into a 2 s clip would count as ended, but
    // from offset 1 it plays its last second.
    main_->offset = std::fmod(Elapsed(*main_, now), length);
    main_->startedAt = now;
    main_->loop = loop;
    CurrentAudioBackend().Stop(main_->id);
    main_->id = StartVoice(*main_);
  }
  const float gain = effectiveVolume();
  // Voices start with the current gain, so the backend is told again only when the gain differs
  // from the last one applied here.
  if (gain == appliedGain_) return;
  appliedGain_ = gain;
  AudioBackend& backend = CurrentAudioBackend();
  if (main_) backend.SetGain(main_->id, gain);
  for (Voice& v : oneShots_) backend.SetGain(v.id, gain * v.volumeScale);
}

void AudioSource::OnEnable() {
  system_ = &gameObject()->world().GetOrCreateSystem<AudioSystem>();
  // Registers before playing, so the system already knows the source when its first voice starts.
  system_->Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Detach();
}

void AudioSource::Detach() {
  if (system_) system_->Remove(this);
  // Cleared so that a second Detach, from the destructor after OnDisable, does not remove the
  // source twice.
  system_ = nullptr;
}

}  // namespace engine
