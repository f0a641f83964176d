#include "app/program.h"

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

namespace app {

engine::AppIdentity ProgramIdentity() { return {"Ragbrawl", "ragbrawl"}; }

// Everything the program is made of, in this order: the engine, then the game floor by floor
// from the bottom, then what the game adds to the app (launch steps, report, timeline, soak).
void RegisterProgram() {
  engine::SetAppIdentity(ProgramIdentity());
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
  engine::RegisterEngine(registry);
  game::RegisterFightComponents(registry);
  game::RegisterShowComponents(registry);
  game::RegisterFlowComponents(registry);
  game::ConnectFlow();
  game::RegisterDevComponents(registry);

  // The game's launch steps, run in this order before the first scene loads.
  AddLaunchHook([](const LaunchOptions& options) {
    const game::GameLaunch launch = GameLaunchOf(options);
    game::InstallAutoplayBot(launch);
    game::PrepareBattleRun(launch);
    game::InstallAdHost(launch);
    game::PrepareLevelOfScene(launch);
    game::BuildMenuServices(launch);
    game::PrepareVersusCpu(launch);
    game::InstallReplayControls(launch);
  });
  for (const game::NamedReading& field : game::ReportFields()) RunReport::AddField(field.name, field.read);
  Timeline::AddMemoryFields();
  for (const game::NamedReading& field : game::TimelineFields()) Timeline::AddField(field.name, field.read);
  for (const game::NamedCheck& invariant : game::SoakInvariants()) Soak::AddInvariant(invariant.name, invariant.check);
}

}  // namespace app
