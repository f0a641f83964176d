/*
 * Runs the game from the browser's frame callbacks. RunInPage allocates a Page holding the options
 * and the GameApp, starts the app and registers Frame, which gets that Page back as its argument
 * and steps the app until Step returns a reason. EndRun then sends the outcome to the console and
 * to the page's script; a failed start goes there directly.
 */
#include "app/web_page.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/replay_session.h"
#include "engine/data/data_text.h"

namespace app {

namespace {

struct Page {
  LaunchOptions options;
  GameApp app;
  bool firstFrame = true;
};

void EndRun(Page& page) {
  const int code = page.app.Finish();
  const std::string reason = page.app.Step().value_or("stopped");
  if (!page.options.reportFile.empty() && page.options.reportFile != "-") {  // "-" went to stdout already
    std::vector<engine::DataError> errors;
    const auto report = engine::ReadDataFile(page.options.reportFile, page.options.reportFile, errors);
    if (report) std::printf("ragbrawl-report %s\n", engine::WriteDataText(*report, -1).c_str());
    else
      std::printf("ragbrawl-report {\"error\":\"the report %s could not be read\"}\n", page.options.reportFile.c_str());
  }
  std::printf("ragbrawl-exit %d\n", code);
  std::fflush(stdout);
  const std::string replay = reason == ReplaySession::kPlayRequested ? page.app.requestedReplay() : "";
  EM_ASM(
      {
        if (Module.ragbrawlEnded) Module.ragbrawlEnded($0, UTF8ToString($1), UTF8ToString($2));
      },
      code, reason.c_str(), replay.c_str());
}

void Frame(void* arg) {
  Page& page = *static_cast<Page*>(arg);
  const std::optional<std::string> ended = page.app.Step();
  EM_ASM({ Module.ragbrawlFrames = (Module.ragbrawlFrames || 0) + 1; });  // for tools measuring the page
  if (page.firstFrame) {
    page.firstFrame = false;
    std::printf("ragbrawl-first-frame-ms %d\n", EM_ASM_INT({ return Math.round(performance.now()); }));
  }
  if (!ended) return;
  // Cancelled before EndRun, so Frame is not called again on a finished app.
  emscripten_cancel_main_loop();
  EndRun(page);
}

}  // namespace

int RunInPage(const LaunchOptions& options, std::unique_ptr<engine::Platform> platform) {
  // Lives for the rest of the page: the frames run after main has returned.
  auto* page = new Page{options, GameApp(options, std::move(platform))};
  if (page->app.Start()) {
    EndRun(*page);
    return GameApp::kExitStartup;
  }
  // A frame rate of 0 follows the browser's animation frames, and the last 0 makes this call
  // return. The kExitOk below therefore only says that the loop was set up; the run's own code
  // comes from EndRun.
  emscripten_set_main_loop_arg(Frame, page, 0, 0);
  return GameApp::kExitOk;
}

}  // namespace app
