// Entry point: registers the program, parses the command line, picks the platform
// backend and runs the game.
#include <cstdio>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/launch_options.h"
#include "app/program.h"
#include "app/web_page.h"
#include "engine/core/debug.h"
#include "engine/files/standard_streams.h"
#include "engine/platform/platform.h"

namespace {

std::unique_ptr<engine::Platform> MakePlatform(const app::LaunchOptions& options, std::string* error) {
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
  app::RegisterProgram();            // first: the identity names the data folder and the window
  app::LaunchOptions options;
  std::string error;
  if (!app::ParseCommandLine(argc, argv, options, error)) {
    // One line naming the problem; the usage would bury it.
    std::fprintf(stderr, "ragbrawl: %s (ragbrawl --help lists every option)\n", error.c_str());
    return app::GameApp::kExitStartup;
  }
  if (options.help) {
    std::printf("%s", app::CommandLineUsage().c_str());
    return app::GameApp::kExitOk;
  }
  // The terminal gets warnings and errors; every line still goes to the data folder's log.txt.
  engine::Debug::SetStderrLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  if (options.checkAssets) return app::GameApp::CheckAssets(options);
  std::unique_ptr<engine::Platform> platform = MakePlatform(options, &error);
  if (!platform) {
    std::fprintf(stderr, "ragbrawl: %s\n", error.c_str());
    return app::GameApp::kExitStartup;
  }
#ifdef __EMSCRIPTEN__
  // The browser drives the frames after main returns.
  return app::RunInPage(options, std::move(platform));
#else
  return app::GameApp(options, std::move(platform)).Run();
#endif
}
