// ProcessState: the one guard for the engine's process-wide state in tests. It starts each test
// from a fresh process's values (log echo off, time scale 1 with the 0.02 s step, default
// gravity, no layer settings, no input, the checkout's assets, preferences in memory) and puts
// them back when the test ends, so tests pass in any order and repeated.
#pragma once

#include <string>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"

namespace engine::testing {

class ProcessState {
 public:
  ProcessState() { Fresh(); }
  ~ProcessState() {
    Fresh();
    Debug::SetEchoToStderr(true);
  }
  ProcessState(const ProcessState&) = delete;
  ProcessState& operator=(const ProcessState&) = delete;

  static std::string Assets() { return std::string(RAGBRAWL_SOURCE_DIR) + "/assets"; }

 private:
  static void Fresh() {
    Debug::SetEchoToStderr(false);
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    Physics2D::SetGravity({0, -9.81f});
    Physics2D::ResetLayerSettings();
    Input::Reset();
    Resources::SetAssetsRoot(Assets());
    PlayerPrefs::ResetInMemory();
  }
};

}  // namespace engine::testing
