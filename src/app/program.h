// The program: who it is and everything it is made of. main() calls RegisterProgram first; the
// test binaries and the benchmarks that run the game in process call the same function, so they
// run what the executable runs.
#pragma once

#include "engine/core/app_identity.h"

namespace app {

// The window title, the data folder's name, the user agent and the prefix of the environment
// variables (RAGBRAWL_DATA, RAGBRAWL_SOURCE_DIR).
engine::AppIdentity ProgramIdentity();

// Sets the identity, then registers the engine and the game, in order. Once per process.
void RegisterProgram();

}  // namespace app
