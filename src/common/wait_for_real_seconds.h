// WaitForRealSeconds: a wait in real time, measured on the real time since start-up, for
// sequences that must run while the battle's time scale is 0.
#pragma once

#include "engine/time/coroutine.h"
#include "engine/time/time.h"

namespace game {

inline engine::Coroutine WaitForRealSeconds(float seconds) {
  const double until = engine::Time::realtimeAsDouble() + seconds;
  while (engine::Time::realtimeAsDouble() < until - 1e-9) co_await engine::NextFrame{};
}

}  // namespace game
