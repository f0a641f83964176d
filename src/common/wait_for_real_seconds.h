// WaitForRealSeconds: a wait in real time (the real time since start-up), for sequences that
// must run while the battle's time scale is 0. The engine's real-time wait does the counting.
#pragma once

#include "engine/time/coroutine.h"

namespace game {

inline engine::WaitForSecondsRealtime WaitForRealSeconds(float seconds) { return {seconds}; }

}  // namespace game
