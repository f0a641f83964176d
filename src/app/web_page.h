// The game as a web page: the browser's animation frames drive GameApp one Step() at a time
// (no ASYNCIFY: main returns and the run lives on). At the end of the run the report is also
// printed to the console as one line "ragbrawl-report {json}", then "ragbrawl-exit CODE", and
// the page is told (web/pre.js): it writes the saves to IndexedDB and shows its end screen, or
// reloads itself to play the replay the menu asked for. Built only for the browser.
#pragma once

#include <memory>

#include "app/launch_options.h"
#include "engine/platform/platform.h"

namespace app {

int RunInPage(const LaunchOptions& options, std::unique_ptr<engine::Platform> platform);

}  // namespace app
