// GameState: ProcessState plus the game's own process-wide state: the whole session (battle and
// interface flags, coin cache, current mode, tallies), the publisher host and the event bus,
// fresh at the start of a test and again at its end.
#pragma once

#include "../../engine/support/process_state.h"
#include "game/flow/android_manager.h"
#include "game/flow/event_manager.h"
#include "game/state/session.h"

namespace game::testing {

class GameState : public engine::testing::ProcessState {
 public:
  GameState() { Fresh(); }
  ~GameState() { Fresh(); }

 private:
  static void Fresh() {
    ResetSession();
    AndroidManager::Reset();
    EventManager::GetInstance().Clear();
  }
};

}  // namespace game::testing
