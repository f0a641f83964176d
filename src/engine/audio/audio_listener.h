// AudioListener: the process-wide switches over every sound — pause and master volume — and
// the audio clock that sources measure their playback on.
//
// The clock is the injected real time since start-up (Time::realtimeAsDouble) with the paused
// spans left out, so a headless run and its tests see exactly the same timeline as a window.
#pragma once

namespace engine {

class AudioListener {
 public:
  // Pauses every source; their isPlaying stays as it was, their playback clock stops, and
  // sounds started meanwhile wait too.
  static bool pause();
  static void SetPause(bool paused);
  // Master volume, 0..1 (clamped); scales every source.
  static float volume();
  static void SetVolume(float volume);

  // The window's focus (set by the platform): sound is also paused while it is lost.
  static void SetFocusLost(bool lost);
  // Paused by the game or by a lost focus.
  static bool effectivelyPaused();

  // Seconds of the audio clock: real time that passed while not paused.
  static double clock();
  // Back to playing, full volume, focus held (tests).
  static void Reset();
};

}  // namespace engine
