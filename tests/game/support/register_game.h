// The whole game as main() registers it, for the test binaries that run the game in process.
#pragma once

#include "app/launch_options.h"
#include "app/run_report.h"
#include "app/soak.h"
#include "app/timeline.h"
#include "engine/core/component_registry.h"
#include "engine/engine_registration.h"
#include "game/dev/dev_registration.h"
#include "game/fight/fight_registration.h"
#include "game/flow/flow_registration.h"
#include "game/flow/game_launch.h"
#include "game/show/show_registration.h"

namespace game_test {

// The same list, in the same order, as main()'s RegisterProgram.
inline void RegisterGame() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
  engine::RegisterComponents(registry);
  engine::RegisterResourceLoaders();
  game::RegisterFightComponents(registry);
  game::RegisterShowComponents(registry);
  game::RegisterFlowComponents(registry);
  game::ConnectFlow();
  game::RegisterDevComponents(registry);
  // Each step takes a GameLaunch while a launch hook receives LaunchOptions, so the lambda
  // converts between them. It captures step by value because the loop variable is gone once its
  // pass ends.
  for (void (*step)(const game::GameLaunch&) : {game::InstallAutoplayBot, game::PrepareBattleRun, game::InstallAdHost,
                                                game::PrepareLevelOfScene, game::InstallReplayControls})
    engine::AddLaunchHook([step](const engine::LaunchOptions& options) { step(engine::GameLaunchOf(options)); });
  // Report and timeline take their fields as pairs of a name and a reading function, so a field
  // added to ReportFields or TimelineFields needs no change here.
  for (const game::NamedReading& field : game::ReportFields()) engine::RunReport::AddField(field.name, field.read);
  engine::Timeline::AddMemoryFields();
  for (const game::NamedReading& field : game::TimelineFields()) engine::Timeline::AddField(field.name, field.read);
  // The soak invariants follow the same pattern, with a check function in place of a reading.
  for (const game::NamedCheck& invariant : game::SoakInvariants())
    engine::Soak::AddInvariant(invariant.name, invariant.check);
}

}  // namespace game_test
