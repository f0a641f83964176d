// The cost of replays: every window run records, so a frame's capture must cost next to nothing
// and allocate nothing once the buffers are reserved; loading the game's last battle after an
// hour of play, and writing it out, must grow linearly with the frames (the complexity lines).
//   - RecordSteadyFrame: a frame whose input did not change (the common case: a counted run)
//   - RecordBusyFrame: a frame where the stick, the keys and the pointer all changed
//   - ParseFrames/N, WriteFrames/N: a recording of N busy frames read back and written out
#include "engine/automation/replay.h"

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_count.h"
#include "engine/input/input.h"
#include "support/bench_main.h"

using namespace engine;

namespace {

// A program's format of its own: the codec's cost does not depend on the words.
const ReplayFormat kFormat{"bench-replay", {{"mode", "bad mode"}}, "section"};

ReplayHeader Header() {
  ReplayHeader h;
  h.build = ReplayBuildIdentity();
  h.scene = "TestArena";
  h.fields = {{"mode", "plain"}};
  return h;
}

// The input of frame i: the stick swings, Space goes up and down, the pointer moves.
void Busy(int64_t i) {
  Input::BeginFrame();
  Input::SetAxisSource("Horizontal", "keyboard", (i % 7) / 7.f);
  Input::SetKey(KeyCode::Space, i % 2 == 0);
  Input::SetPointer({static_cast<float>(i % 640), 200}, i % 3 == 0);
}

void Frames(benchmark::State& state, bool busy) {
  ReplayRecorder recorder;
  recorder.Begin(kFormat, Header());
  Input::Reset();
  int64_t i = 0;
  for (int n = 0; n < 1000; ++n, ++i) {  // past the first frame and the buffers' first growth
    if (busy) Busy(i);
    recorder.CaptureFrame(1 / 60.f, 0);
    recorder.EndFrame(0);
  }
  const long long before = g_allocations.load();
  for (auto _ : state) {
    if (busy) Busy(i++);
    recorder.CaptureFrame(1 / 60.f, 0);
    recorder.EndFrame(0);
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
  Input::Reset();
}

void RecordSteadyFrame(benchmark::State& state) { Frames(state, false); }
BENCHMARK(RecordSteadyFrame);

void RecordBusyFrame(benchmark::State& state) { Frames(state, true); }
BENCHMARK(RecordBusyFrame);

std::string Recording(int64_t frames) {
  ReplayRecorder recorder;
  recorder.Begin(kFormat, Header());
  for (int64_t i = 0; i < frames; ++i) {
    Busy(i);
    recorder.CaptureFrame(1 / 60.f, 0);
    recorder.EndFrame(0);
  }
  Input::Reset();
  return recorder.Text("quit");
}

void ParseFrames(benchmark::State& state) {
  const std::string text = Recording(state.range(0));
  for (auto _ : state) {
    std::string why;
    benchmark::DoNotOptimize(ReplayPlayer::Parse(text, "bench.rbr", kFormat, ReplayBuildIdentity(), &why));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseFrames)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void WriteFrames(benchmark::State& state) {
  ReplayRecorder recorder;
  recorder.Begin(kFormat, Header());
  for (int64_t i = 0; i < state.range(0); ++i) {
    Busy(i);
    recorder.CaptureFrame(1 / 60.f, 0);
    recorder.EndFrame(0);
  }
  Input::Reset();
  for (auto _ : state) benchmark::DoNotOptimize(recorder.Text("quit"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(WriteFrames)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  engine::RegisterEngine(engine::ComponentRegistry::Get());
  return bench::RunBenchmarks(argc, argv);
}
