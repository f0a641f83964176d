/*
 * Clears Sta::isJS in Start and sets it from a coroutine that waits in real time, so a zero time
 * scale cannot stall it.
 */
#include "devtools/arena_auto_start.h"

#include "economy/sta.h"
#include "engine/core/component_registry.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(ArenaAutoStart, RAGBRAWL_FIELD(ArenaAutoStart, delaySeconds));

void ArenaAutoStart::Start() {
  Sta::isJS = false;
  StartCoroutine(GoLive());
}

Coroutine ArenaAutoStart::GoLive() {
  co_await WaitForSecondsRealtime{delaySeconds};
  Sta::isJS = true;
}

}  // namespace game
