// What the benchmarks' mains share: the engine's registration (for the benchmarks of engine
// parts) and Google Benchmark's own main for those that are only BENCHMARK()s. The benchmarks of
// the game call app::RegisterProgram() instead, as the game's main() does.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/core/component_registry.h"
#include "engine/engine_registration.h"

namespace bench {

// BENCHMARK_MAIN's body, for a main that registers first.
inline int RunBenchmarks(int argc, char** argv) {
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}

}  // namespace bench
