// Time: the frame clock the main loop advances. Real time is injected (World::Frame), never
// read from the system clock here, so tests drive it exactly.
#pragma once

#include <algorithm>

namespace engine {

struct TimeState {
  float timeScale = 1;
  float fixedDelta = 0.02f;
  float delta = 0, unscaledDelta = 0;
  double time = 0, fixedTime = 0, realtime = 0;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Game seconds of this frame (real, clamped to 1/3 s, times timeScale). Inside a fixed
  // step it is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime() { return s_.unscaledDelta; }
  // Game seconds since start-up.
  static float time() { return static_cast<float>(s_.time); }
  static double timeAsDouble() { return s_.time; }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static float unscaledTime() { return static_cast<float>(s_.realtime); }
  static float realtimeSinceStartup() { return static_cast<float>(s_.realtime); }
  static double realtimeAsDouble() { return s_.realtime; }
  static int frameCount() { return s_.frameCount; }
  static float timeScale() { return s_.timeScale; }
  // Takes effect from the next frame. Negative values and NaN are treated as 0, values above
  // maximumTimeScale as that.
  static void SetTimeScale(float scale) { s_.timeScale = scale > 0 ? std::min(scale, maximumTimeScale) : 0; }
  static float fixedDeltaTime() { return s_.fixedDelta; }
  static void SetFixedDeltaTime(float seconds) { s_.fixedDelta = seconds; }
  static bool inFixedStep() { return s_.inFixedStep; }
  // Back to a fresh run's clock (times and frames 0, time scale 1, the default fixed step): two
  // games starting a battle together start it as a fresh run would, whatever came before.
  static void RestartClock() { s_ = State{}; }
  static constexpr float maximumDeltaTime = 1.f / 3.f;
  static constexpr float maximumTimeScale = 100.f;

 private:
  friend class World;
  using State = TimeState;
  static inline State s_;
};

inline float Time::deltaTime() { return s_.inFixedStep ? s_.fixedDelta : s_.delta; }

}  // namespace engine
