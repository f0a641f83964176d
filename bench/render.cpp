// Frames per second of the rendering demo scene with 2,000 more sprites: in the window
// backend (the offscreen video driver when there is no display) and headless, drawing
// off-screen every frame, and headless without drawing (the usual headless run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "alloc_count.h"
#include "app/game_app.h"
#include "app/program.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/window_platform.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot_recorder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "support/bench_main.h"

using namespace engine;

namespace {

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

void Run(benchmark::State& state, Platform& platform) {
  World world;
  if (!BuildScene(world)) return state.SkipWithError("the demo scene did not load");
  const long long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    platform.PumpEvents();
    world.Frame(1.f / 60);
    platform.Present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
  state.counters["drawn"] = RenderSystem::Of(world).framesDrawn();
}

void BM_Window(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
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

}  // namespace

BENCHMARK(BM_Window)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_HeadlessDrawing)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_HeadlessNotDrawing)->Unit(benchmark::kMillisecond)->MinTime(1);
int main(int argc, char** argv) {
  app::RegisterProgram();
  return bench::RunBenchmarks(argc, argv);
}
