// The benchmarks measure the game as main() registers it. They keep their own mains (some are
// BENCHMARK_MAIN), so the list runs once from here, before any of them starts.
#include "game/support/register_game.h"

namespace {
const bool kRegistered = (game_test::RegisterGame(), true);
}  // namespace
