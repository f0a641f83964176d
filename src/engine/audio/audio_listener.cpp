/*
 * Keeps one process-wide listener state and a clock that runs only while sound is not paused.
 * There is no tick: the clock catches up when it is read or when a pause flag is about to change.
 * The backend is told only when the combined pause state flips.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/time/time.h"

namespace engine {

namespace {

struct ListenerState {
  bool paused = false, focusLost = false;
  float volume = 1;
  double lastRealtime = 0, clock = 0;
};

ListenerState& L() {
  static ListenerState s;
  return s;
}

// Brings the clock up to the current real time. A new World restarts real time at 0; the
// clock then carries on from where it was.
void Advance() {
  auto& s = L();
  const double now = Time::realtimeAsDouble();
  // If the last reading was 10 s and a new World reads 0.5 s, this adds 0.5, not -9.5.
  const double delta = now >= s.lastRealtime ? now - s.lastRealtime : now;
  s.lastRealtime = now;
  if (!s.paused && !s.focusLost) s.clock += delta;
}

void Apply(bool wasPaused) {
  const bool paused = AudioListener::effectivelyPaused();
  if (paused != wasPaused) CurrentAudioBackend().SetListenerPaused(paused);
}

}  // namespace

bool AudioListener::pause() { return L().paused; }

void AudioListener::SetPause(bool paused) {
  // The time up to now is counted under the old state before the flag changes.
  Advance();
  const bool was = effectivelyPaused();
  L().paused = paused;
  Apply(was);
}

float AudioListener::volume() { return L().volume; }

void AudioListener::SetVolume(float volume) { L().volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f; }

void AudioListener::SetFocusLost(bool lost) {
  Advance();
  const bool was = effectivelyPaused();
  L().focusLost = lost;
  Apply(was);
}

bool AudioListener::effectivelyPaused() { return L().paused || L().focusLost; }

double AudioListener::clock() {
  Advance();
  return L().clock;
}

void AudioListener::Reset() {
  const bool was = effectivelyPaused();
  // The clock itself is not set back, only brought up to date.
  Advance();
  L().paused = L().focusLost = false;
  L().volume = 1;
  Apply(was);
}

}  // namespace engine
