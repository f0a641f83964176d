// A battle's frame against the physics it carries: the test arena (the player and three
// enemies, the autoplay bot steering the player) run headless in this process, every frame
// timed, and Box2D's own step timed inside those same frames. Prints
//   - fight frames / Box2D's step in them, and the same after the fight (ratio lines),
//   - allocations per frame once the battle is under way (pools built),
//   - how many times faster than real time the battle simulates on one core,
//   - CPU per frame with 20 fighters (the arena with 16 more enemies), drawing excluded.
//
//   bench_battle [seeds] [assets folder]      (default 5 seeds, the assets next to the build)
#include <execinfo.h>

#include <algorithm>
#include <map>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/automation/game_app.h"
#include "engine/automation/launch_options.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "fighter/health_script.h"

// ---- counting every allocation of the process ----

// The replacements below pair malloc with free throughout; GCC's check cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_allocations{0};

// BENCH_ALLOC_TRACE=1: the call stacks of allocations inside timed frames go to stderr, to
// find what still allocates (addresses; resolve them with addr2line -f -C -e bench_battle).
constexpr int kTraceDepth = 10, kTraceMax = 4000;
bool g_trace = false;
bool g_inFrame = false;
void* g_stacks[kTraceMax][kTraceDepth];
int g_traced = 0;

void Trace() {
  if (!g_trace || !g_inFrame || g_traced >= kTraceMax) return;
  g_inFrame = false;  // backtrace itself must not recurse here
  backtrace(g_stacks[g_traced++], kTraceDepth);
  g_inFrame = true;
}
}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  Trace();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60;
constexpr double kLiveAfter = 2.0;     // the arena goes live at 1.5 s; pools are built by then
constexpr double kBattleSeconds = 60;  // each seed's run, fight and after
constexpr double kAfterSeconds = 5;    // frames counted as "after the fight"

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Both sides still standing.
bool Fighting(std::vector<game::HealthScript*>& buffer) {
  FindObjectsOfType(buffer);
  bool player = false, enemy = false;
  for (const game::HealthScript* h : buffer) {
    if (h->deathed) continue;
    (h->isPlayer ? player : enemy) = true;
  }
  return player && enemy;
}

struct Phase {
  int frames = 0;
  double frameSeconds = 0, solverSeconds = 0, cpuSeconds = 0;
  long long allocations = 0;
  double ratio() const { return solverSeconds > 0 ? frameSeconds / solverSeconds : 0; }
};

// The arena loaded afresh into the one world (as the game loads a scene), the random source
// seeded. The world is made once, with the bot installed, as a run of the game has it.
std::unique_ptr<World> g_world;

World& OpenArena(uint64_t seed) {
  if (!g_world) {
    g_world = std::make_unique<World>();
    LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    RunLaunchHooks(options);
  }
  Random::InitState(seed);
  if (!SceneManager::LoadSceneNow("TestArena")) {
    std::fprintf(stderr, "bench_battle: the TestArena scene did not load\n");
    std::exit(1);
  }
  return *g_world;
}

// One timed frame, added to the phase.
void TimedFrame(World& world, Phase& phase) {
  const double solverBefore = Physics2D::solverTime().seconds;
  const long long allocationsBefore = g_allocations.load();
  const double cpuBefore = ThreadCpuSeconds();
  const auto start = Clock::now();
  g_inFrame = true;
  world.Frame(kFrame);
  g_inFrame = false;
  phase.frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  phase.cpuSeconds += ThreadCpuSeconds() - cpuBefore;
  phase.allocations += g_allocations.load() - allocationsBefore;
  phase.solverSeconds += Physics2D::solverTime().seconds - solverBefore;
  ++phase.frames;
}

struct Battle {
  Phase fight, after;
};

Battle RunBattle(uint64_t seed) {
  World& world = OpenArena(seed);
  std::vector<game::HealthScript*> fighters;
  fighters.reserve(64);
  world.RunFor(static_cast<float>(kLiveAfter));
  Battle b;
  double afterFor = 0;
  for (double t = kLiveAfter; t < kBattleSeconds && afterFor < kAfterSeconds; t += kFrame) {
    const bool fighting = Fighting(fighters);
    TimedFrame(world, fighting ? b.fight : b.after);
    if (!fighting) afterFor += kFrame;
  }
  return b;
}

// The arena with 16 more enemies spread over the floor: 20 fighters, every one fighting.
Phase RunCrowd(uint64_t seed, double seconds) {
  World& world = OpenArena(seed);
  GameObject* enemy = Resources::LoadPrefab("FighterEnemy");
  if (!enemy) {
    std::fprintf(stderr, "bench_battle: no FighterEnemy prefab\n");
    std::exit(1);
  }
  for (int i = 0; i < 16; ++i)
    Instantiate(enemy, Vector3{-26.f + i * 3.4f, (i % 2) ? 2.f : -6.f, 0})->name = "Crowd" + std::to_string(i);
  world.RunFor(static_cast<float>(kLiveAfter));
  Phase p;
  for (double t = 0; t < seconds; t += kFrame) TimedFrame(world, p);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  Debug::SetEchoToStderr(false);
  Resources::SetAssetsRoot(GameApp::FindAssetsFolder(argc > 2 ? argv[2] : ""));
  PlayerPrefs::ResetInMemory();
  std::vector<DataError> errors;
  LayerSettings::LoadFromAssets(errors);
  for (const DataError& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());

  if (std::getenv("BENCH_ALLOC_TRACE")) {
    void* probe[2];
    backtrace(probe, 2);  // loads the unwinder before anything is traced
    g_trace = true;
  }
  RunBattle(1000);  // warm-up: first-time statics, resource caches, the frame pools
  std::vector<double> fightRatios, afterRatios, speeds;
  Phase fight, after;
  for (int s = 1; s <= seeds; ++s) {
    const Battle b = RunBattle(static_cast<uint64_t>(s));
    if (b.fight.frames) fightRatios.push_back(b.fight.ratio());
    if (b.after.frames) afterRatios.push_back(b.after.ratio());
    const int frames = b.fight.frames + b.after.frames;
    speeds.push_back(frames * kFrame / (b.fight.cpuSeconds + b.after.cpuSeconds));
    for (auto [from, to] : {std::pair{&b.fight, &fight}, std::pair{&b.after, &after}}) {
      to->frames += from->frames;
      to->frameSeconds += from->frameSeconds;
      to->solverSeconds += from->solverSeconds;
      to->cpuSeconds += from->cpuSeconds;
      to->allocations += from->allocations;
    }
  }
  std::printf("TestArena (the player and three enemies, autoplay), %d seeds: %d fight frames, %d after\n", seeds,
              fight.frames, after.frames);
  std::printf("  fight: %.1f us per frame, %.1f us of it in Box2D's step\n", fight.frameSeconds / fight.frames * 1e6,
              fight.solverSeconds / fight.frames * 1e6);
  std::printf("fight frame / Box2D step in it (median of seeds, target <= 1.25)\nratio %.2f\n", Median(fightRatios));
  std::printf("after the fight frame / Box2D step in it (median of seeds)\nratio %.2f\n", Median(afterRatios));
  std::printf("allocations per frame in the fight: %.2f (%lld in %d frames); after it: %.2f\n",
              fight.frames ? static_cast<double>(fight.allocations) / fight.frames : 0, fight.allocations,
              fight.frames, after.frames ? static_cast<double>(after.allocations) / after.frames : 0);
  std::printf("headless speed: %.0f times real time on one core (median of seeds, target >= 1000)\n",
              Median(speeds));

  const Phase crowd = RunCrowd(7, 10);
  std::printf("20 fighters (TestArena with 16 more enemies), 10 s: %.2f ms CPU per frame (target < 4), "
              "%.2f allocations per frame\n",
              crowd.cpuSeconds / crowd.frames * 1e3, static_cast<double>(crowd.allocations) / crowd.frames);
  std::printf("20 fighters frame / Box2D step in it\nratio %.2f\n", crowd.ratio());
  g_world.reset();
  if (g_trace) {
    g_trace = false;
    std::map<std::vector<void*>, int> stacks;
    for (int i = 0; i < g_traced; ++i) ++stacks[std::vector<void*>(g_stacks[i] + 1, g_stacks[i] + kTraceDepth)];
    for (const auto& [stack, n] : stacks) {
      std::fprintf(stderr, "%d allocations:\n", n);
      backtrace_symbols_fd(stack.data(), static_cast<int>(stack.size()), 2);
    }
  }
  return 0;
}
