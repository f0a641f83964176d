// GameState: ProcessState plus the game's own process-wide flags and caches (battle flags,
// interface flags, coin cache, current mode, the ad facade and bus), fresh at the start of a test
// and again at its end.
#pragma once

#include "../../engine/support/process_state.h"
#include "game/state/bad_logic.h"
#include "game/state/coin_manager.h"
#include "game/state/sta.h"
#include "game/state/ram_mode.h"
#include "game/state/session.h"
#include "game/flow/ad_manager.h"
#include "game/flow/android_manager.h"
#include "game/flow/event_manager.h"

namespace game::testing {

class GameState : public engine::testing::ProcessState {
 public:
  GameState() { Fresh(); }
  ~GameState() { Fresh(); }

 private:
  static void Fresh() {
    BadLogic::Reset();
    Sta::Reset();
    CoinManager::coin = 0;
    CoinManager::totalStar = 0;
    RAMMode::Reset();
    ResetSession();
    ADManager::Reset();
    AndroidManager::Reset();
    EventManager::GetInstance().Clear();
  }
};

}  // namespace game::testing
