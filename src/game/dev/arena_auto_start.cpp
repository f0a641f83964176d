#include "game/dev/arena_auto_start.h"

#include "engine/core/component_registry.h"
#include "engine/time/time.h"
#include "game/show/countdown_ready_effect.h"
#include "game/show/music_manager.h"
#include "game/show/slow_motion_script.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(ArenaAutoStart, ENGINE_FIELD(ArenaAutoStart, delaySeconds), ENGINE_FIELD(ArenaAutoStart, countdown));

void ArenaAutoStart::Start() {
  session().ui.isJS = false;
  StartCoroutine(GoLive());
}

Coroutine ArenaAutoStart::GoLive() {
  // By the end of the first frame every Start has run, the slow-motion controller's freeze
  // too; releasing it then loses no frame of the fight.
  co_await WaitForEndOfFrame{};
  if (SlowMotionScript* slow = SlowMotionScript::Instance) {
    slow->startCamZoom();
    slow->camstart = false;
    Time::SetTimeScale(slow->timeScale);
  }
  if (countdown) countdown->setText("GO!");
  if (MusicManager::Instance) MusicManager::Instance->PlayClip();
  co_await WaitForSecondsRealtime{delaySeconds};
  session().ui.isJS = true;
  if (MusicManager::Instance) MusicManager::Instance->playClipBG();
}

}  // namespace game
