// Entry point: registers what joins the program, parses the command line, picks the platform
// backend and runs the game.
#include <cstdio>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/launch_options.h"
#include "app/run_report.h"
#include "app/soak.h"
#include "app/timeline.h"
#include "engine/core/component_registry.h"
#include "engine/engine_registration.h"
#include "engine/platform/platform.h"
#include "engine/files/standard_streams.h"
#include "game/dev/dev_registration.h"
#include "game/fight/fight_registration.h"
#include "game/flow/flow_registration.h"
#include "game/flow/game_launch.h"
#include "game/show/show_registration.h"

namespace {

// Everything the program is made of, in this order: the engine, then the game floor by floor
// from the bottom, then what the game adds to the app (launch steps, report, timeline, soak).
void RegisterProgram() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
  engine::RegisterComponents(registry);
  engine::RegisterResourceLoaders();
  game::RegisterFightComponents(registry);
  game::RegisterShowComponents(registry);
  game::RegisterFlowComponents(registry);
  game::ConnectFlow();
  game::RegisterDevComponents(registry);

  // The game's launch steps, run in this order before the first scene loads.
  for (void (*step)(const game::GameLaunch&) : {game::InstallAutoplayBot, game::PrepareBattleRun, game::InstallAdHost,
                                                game::PrepareLevelOfScene, game::InstallReplayControls})
    engine::AddLaunchHook([step](const engine::LaunchOptions& options) { step(engine::GameLaunchOf(options)); });
  for (const game::NamedReading& field : game::ReportFields()) engine::RunReport::AddField(field.name, field.read);
  engine::Timeline::AddMemoryFields();
  for (const game::NamedReading& field : game::TimelineFields()) engine::Timeline::AddField(field.name, field.read);
  for (const game::NamedCheck& invariant : game::SoakInvariants())
    engine::Soak::AddInvariant(invariant.name, invariant.check);
}

std::unique_ptr<engine::Platform> MakePlatform(const engine::LaunchOptions& options, std::string* error) {
  if (options.headless) return engine::CreateHeadlessPlatform();
  return engine::CreateWindowPlatform(error);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit walks the dynamic TLS blocks the sanitizer recorded for each thread; in
// a window run (the display's libraries are loaded at run time) a record can hold garbage, and
// the check then crashes ("Tracer caught signal 11") and fails a clean run, about one window run
// in three on a busy machine. Without the records it still scans stacks, static TLS and the heap.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
  engine::ReserveStandardStreams();  // before any file is opened
  engine::SetAppIdentity({"Ragbrawl", "ragbrawl"});  // the window title, data folder, user agent
  RegisterProgram();
  engine::LaunchOptions options;
  std::string error;
  if (!engine::ParseCommandLine(argc, argv, options, error)) {
    // One line naming the problem; the usage would bury it.
    std::fprintf(stderr, "ragbrawl: %s (ragbrawl --help lists every option)\n", error.c_str());
    return engine::GameApp::kExitStartup;
  }
  if (options.help) {
    std::printf("%s", engine::CommandLineUsage().c_str());
    return engine::GameApp::kExitOk;
  }
  if (options.checkAssets) return engine::GameApp::CheckAssets(options);
  std::unique_ptr<engine::Platform> platform = MakePlatform(options, &error);
  if (!platform) {
    std::fprintf(stderr, "ragbrawl: %s\n", error.c_str());
    return engine::GameApp::kExitStartup;
  }
  return engine::GameApp(options, std::move(platform)).Run();
}
