// Frames per second of the rendering demo scene with 2,000 more sprites: in the window
// backend (the offscreen video driver when there is no display) and headless, drawing
// off-screen every frame, and headless without drawing (the usual headless run). Then a
// campaign battle and the endless arena played by the bot in the window with the real
// renderer (Xvfb, or the offscreen driver): allocations per frame once under way (counter
// allocs_per_frame: malloc and operator new on the main thread, the GL driver's and the X
// libraries' own calls apart in driver_allocs_per_frame; BENCH_ALLOC_TRACE=1 prints where the
// counted ones come from).
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "app/game_app.h"
#include "app/launch_options.h"
#include "app/program.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/window_platform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot_recorder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/dev/battle_run.h"
#include "game/state/session.h"
#include "support/bench_main.h"

using namespace engine;

namespace {

// BENCH_ALLOC_TRACE=1: the call stacks of the allocations inside the window battles' frames.
constexpr int kTraceDepth = 24, kTraceMax = 40000;
bool g_trace = false, g_inFrame = false;
void* g_stacks[kTraceMax][kTraceDepth];
int g_traced = 0;
void Trace() {
  if (!g_trace || !g_inFrame || g_traced >= kTraceMax) return;
  g_inFrame = false;
  backtrace(g_stacks[g_traced++], kTraceDepth);
  g_inFrame = true;
}
void PrintTraces() {
  std::map<std::vector<void*>, int> stacks;
  for (int i = 0; i < g_traced; ++i) ++stacks[std::vector<void*>(g_stacks[i] + 1, g_stacks[i] + kTraceDepth)];
  for (const auto& [stack, n] : stacks) {
    std::fprintf(stderr, "%d allocations:\n", n);
    backtrace_symbols_fd(stack.data(), static_cast<int>(stack.size()), 2);
  }
  g_traced = 0;
}

// Fills the grid in BuildScene exactly, 50 columns by 40 rows. A larger count adds rows at the
// top; the columns stay as they are.
constexpr int kSprites = 2000;

// The demo scene plus a field of sprites of every shape across the view.
bool BuildScene(World& world) {
  Debug::SetEchoToStderr(false);
  Resources::SetAssetsRoot(app::GameApp::FindAssetsFolder(""));
  if (!SceneManager::LoadSceneNow("demo_render")) return false;
  if (auto* rec = FindObjectOfType<ScreenshotRecorder>()) rec->snap = false;
  const char* names[] = {"rectangle", "rounded", "capsule", "circle", "arrow", "checker"};
  for (int i = 0; i < kSprites; ++i) {
    GameObject* go = world.CreateGameObject("field");
    go->transform()->SetPosition({-8.5f + (i % 50) * 0.35f, -4.5f + (i / 50) * 0.23f});
    go->transform()->SetLocalScale({0.2f, 0.2f, 1});
    go->transform()->SetAngle(static_cast<float>(i * 7 % 360));
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Resources::Load<Sprite>(std::string("sprites/demo/") + names[i % 6]);
    sr->color = {(i % 7) / 7.f, (i % 5) / 5.f, (i % 3) / 3.f, 1};
    sr->sortingOrder = i % 3 - 1;
  }
  return true;
}

// Builds a new world on each call, since the benchmark library may call a function several times
// while it looks for an iteration count that fills MinTime. Only the loop is timed; the scene is
// built before it.
void Run(benchmark::State& state, Platform& platform) {
  World world;
  if (!BuildScene(world)) return state.SkipWithError("the demo scene did not load");
  // Read after the scene is built, so creating the 2,000 objects does not count, only what the
  // frames allocate.
  const long long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    platform.PumpEvents();
    world.Frame(1.f / 60);
    platform.Present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // An average over this run's iterations: 30 allocations in 600 frames show as 0.05.
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
  state.counters["drawn"] = RenderSystem::Of(world).framesDrawn();
}

void BM_Window(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as none. The final 0 keeps a driver already set in the environment.
  // This has to come before the platform is created, because SDL picks its video driver when video
  // starts.
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.vsync = false;
  options.paceFps = 0;  // as fast as it goes
  std::string error;
  auto platform = CreateWindowPlatform(options, &error);
  if (!platform) return state.SkipWithError(error.c_str());
  state.SetLabel(WindowVideoDriver() + " " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
  Run(state, *platform);
}

void BM_HeadlessDrawing(benchmark::State& state) {
  Screen::SetSize(1280, 720);
  auto platform = CreateHeadlessPlatform();
  World world;
  if (!BuildScene(world)) return state.SkipWithError("the demo scene did not load");
  // The step Run has no place for: the flag belongs to this world's render system, so it is set
  // between building the scene and the timed loop. That is why the loop and its counters are
  // repeated here.
  RenderSystem::Of(world).SetDrawEveryFrame(true);
  const long long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    platform->PumpEvents();
    world.Frame(1.f / 60);
    platform->Present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
  state.SetLabel("software, off-screen 1280x720");
}

void BM_HeadlessNotDrawing(benchmark::State& state) {
  Screen::SetSize(1280, 720);
  auto platform = CreateHeadlessPlatform();
  Run(state, *platform);
}

double StatusMegabytes(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
  std::fclose(f);
  return kb / 1024;
}

// Where the process's memory is: resident in all, the malloc heap in use (the game's own, and
// what the renderer and driver hold there: the textures among it), the textures the painter
// keeps, the sounds loaded (their files, and their samples once decoded at 44.1 kHz stereo),
// and the rest (code pages, the driver's own mappings, thread stacks).
void MemoryCounters(benchmark::State& state, World& world) {
  constexpr double MB = 1024.0 * 1024.0;
  const struct mallinfo2 heap = mallinfo2();
  const double heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / MB;
  const double rss = StatusMegabytes("VmRSS");
  Painter::CacheUse cache;
  if (Painter* p = RenderSystem::Of(world).painter()) cache = p->cacheUse();
  double audio = 0;
  Resources::ForEachLoaded([&](const Resource& r) {
    if (const auto* clip = dynamic_cast<const AudioClip*>(&r))
      audio += static_cast<double>(clip->encoded().size()) + clip->lengthSeconds() * 44100 * 4;
  });
  state.counters["rss_mb"] = rss;
  state.counters["heap_mb"] = heapMb;
  state.counters["textures_mb"] = static_cast<double>(cache.pictureBytes) / MB;
  state.counters["text_cache_mb"] = static_cast<double>(cache.textBytes) / MB;
  state.counters["audio_mb"] = audio / MB;
  state.counters["rest_mb"] = rss - heapMb;
}

std::unique_ptr<Platform> OpenWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.vsync = false;
  options.paceFps = 0;
  std::string error;
  auto platform = CreateWindowPlatform(options, &error);
  if (!platform) state.SkipWithError(error.c_str());
  return platform;
}

// A scene played by the bot in the window, as a player's run has it: 3 s to get under way
// (the start panel pressed, pools built), then the counted frames. Headless (no window, no
// drawing) the heap left is the game's own.
// warm: a first battle of 25 s is played and the scene loaded again, so the counted frames are
// a second battle's, with the caches a player's earlier battles filled (the glyph atlas).
void BattleInWindow(benchmark::State& state, const char* scene, bool headless = false, bool warm = false) {
  if (headless) Screen::SetSize(1280, 720);
  auto platform = headless ? CreateHeadlessPlatform() : OpenWindow(state);
  if (!platform) return;
  Debug::SetEchoToStderr(std::getenv("BENCH_ECHO") != nullptr);
  Resources::SetAssetsRoot(app::GameApp::FindAssetsFolder(""));
  PlayerPrefs::ResetInMemory();
  std::vector<DataError> errors;
  LayerSettings::LoadFromAssets(errors);
  std::string mode, level;
  if (!game::LevelOfSceneName(scene, mode, level)) mode = level = "";
  game::session().campaign.nameMode = mode;
  game::session().campaign.nameLevel = level;
  game::session().battle.win = game::session().battle.lose = game::session().battle.pause = false;
  auto world = std::make_unique<World>();
  app::LaunchOptions launch;
  launch.autoplay = true;
  launch.headless = headless;
  app::RunLaunchHooks(launch);
  Time::SetTimeScale(1);
  if (!SceneManager::LoadSceneNow(scene)) return state.SkipWithError("the scene did not load");
  auto frame = [&] {
    platform->PumpEvents();
    world->Frame(1.f / 60);
    platform->Present();
  };
  if (warm) {
    for (int i = 0; i < 1500; ++i) frame();
    game::session().battle.win = game::session().battle.lose = game::session().battle.pause = false;
    Time::SetTimeScale(1);
    if (!SceneManager::LoadSceneNow(scene)) return state.SkipWithError("the scene did not load again");
  }
  // Until the bot has pressed the start panel (at most 10 s), then 2 s more.
  for (int i = 0; i < 600 && Time::timeScale() == 0; ++i) frame();
  const char* settle = std::getenv("BENCH_SETTLE_FRAMES");
  for (int i = 0, n = settle ? std::atoi(settle) : 120; i < n; ++i) frame();
  alloc_count::CountDriverApart();
  const long long allocationsBefore = g_allocations.load(), driverBefore = g_driverAllocations.load();
  g_inFrame = true;
  for (auto _ : state) frame();
  g_inFrame = false;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - allocationsBefore) / frames;
  state.counters["driver_allocs_per_frame"] = static_cast<double>(g_driverAllocations.load() - driverBefore) / frames;
  // 1 when the battle had ended by the last counted frame (the end panel was counted too).
  state.counters["ended"] = game::session().battle.win || game::session().battle.lose;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(scene) + (warm ? ", second battle, " : ", ") +
                 (headless ? std::string("headless") : WindowVideoDriver()));
  MemoryCounters(state, *world);
  world.reset();
  if (g_trace) PrintTraces();
}

void BM_WindowBattle(benchmark::State& state) { BattleInWindow(state, "Blades_3"); }
void BM_WindowEndless(benchmark::State& state) { BattleInWindow(state, "EndlessMode"); }
void BM_WindowMenu(benchmark::State& state) { BattleInWindow(state, "Menu"); }
void BM_WindowBattleWarm(benchmark::State& state) { BattleInWindow(state, "Blades_3", false, true); }
void BM_WindowEndlessWarm(benchmark::State& state) { BattleInWindow(state, "EndlessMode", false, true); }
void BM_HeadlessBattle(benchmark::State& state) { BattleInWindow(state, "Blades_3", true); }
void BM_HeadlessEndless(benchmark::State& state) { BattleInWindow(state, "EndlessMode", true); }

}  // namespace

BENCHMARK(BM_WindowBattle)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_WindowEndless)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_WindowMenu)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_WindowBattleWarm)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_WindowEndlessWarm)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_HeadlessBattle)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_HeadlessEndless)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_Window)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_HeadlessDrawing)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_HeadlessNotDrawing)->Unit(benchmark::kMillisecond)->MinTime(1);
int main(int argc, char** argv) {
  app::RegisterProgram();
  if (std::getenv("BENCH_ALLOC_TRACE")) {
    void* probe[2];
    backtrace(probe, 2);  // loads the unwinder before anything is traced
    g_trace = true;
    g_onAllocation = Trace;
  }
  return bench::RunBenchmarks(argc, argv);
}
