// Costs of the data layer against the size of its input: writing a report object of n keys,
// parsing an object of n keys, and de-duplicating n errors. Each must grow linearly (the
// complexity line of each benchmark says so); they were quadratic.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/data/data_error.h"
#include "engine/data/data_text.h"
#include "engine/data/data_value.h"
#include "support/bench_main.h"

using namespace engine;

namespace {

void WriteObjectOfKeys(benchmark::State& state) {
  DataValue prefs = DataValue::Object();
  for (int64_t i = 0; i < state.range(0); ++i) prefs.Add("KEY_" + std::to_string(i), DataValue::Int(i));
  for (auto _ : state) benchmark::DoNotOptimize(WriteDataText(prefs, -1));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(WriteObjectOfKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void ParseObjectOfKeys(benchmark::State& state) {
  std::string text = "{";
  for (int64_t i = 0; i < state.range(0); ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  text += "}";
  for (auto _ : state) {
    std::vector<DataError> errors;
    benchmark::DoNotOptimize(ParseDataText(text, "s.json", errors));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseObjectOfKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void DedupeManyErrors(benchmark::State& state) {
  std::vector<DataError> base;
  for (int64_t i = 0; i < state.range(0); ++i) base.push_back({"s.scene.json", "/objects/" + std::to_string(i), "bad"});
  for (auto _ : state) {
    std::vector<DataError> errors = base;
    DedupeErrors(errors, 0);
    benchmark::DoNotOptimize(errors);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(DedupeManyErrors)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  engine::RegisterEngine(engine::ComponentRegistry::Get());
  return bench::RunBenchmarks(argc, argv);
}
