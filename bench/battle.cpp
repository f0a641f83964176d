// A battle's frame against the physics it carries: the test arena (the player and three
// enemies, the autoplay bot steering the player) run headless in this process, every frame
// timed, and Box2D's own step timed inside those same frames. Prints
//   - fight frames / Box2D's step in them, and the same after the fight (ratio lines),
//   - allocations per frame once the battle is under way (pools built),
//   - how many times faster than real time the battle simulates on one core,
//   - a census of the physics world (bodies, fixtures, contacts) over the fight,
//   - every campaign level of the build list and both two-player arenas played by the bot:
//     frame cost, Box2D's share (a ratio line each), speed, allocations per frame, and the
//     whole headless loop (scene load included) against the ceiling of Box2D's step alone,
//   - a table of all of them at the end (the lines starting "| "), read by
//     tools/performance_doc.py,
//   - CPU per frame with 20 fighters (the arena with 16 more enemies), drawing excluded.
//
//   bench_battle [seeds] [assets folder]      (default 5 seeds, the assets next to the build)
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "app/game_app.h"
#include "app/launch_options.h"
#include "app/program.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/dev/battle_run.h"
#include "game/fight/bullet_pistol.h"
#include "game/fight/health_script.h"
#include "game/flow/endless_mode_manager.h"
#include "game/flow/gui_manager.h"
#include "game/state/session.h"

// ---- tracing where allocations come from ----

namespace {
// BENCH_ALLOC_TRACE=1: the call stacks of allocations inside timed frames go to stderr, to
// find what still allocates (addresses; resolve them with addr2line -f -C -e bench_battle).
constexpr int kTraceDepth = 16, kTraceMax = 4000;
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

// Box2D's account of its steps, summed: where its own time goes. (Box2D times the broad
// phase inside its island solving; the islands are printed without it.)
struct StepParts {
  double collide = 0, solve = 0, solveVelocity = 0, solvePosition = 0, broadphase = 0, solveTOI = 0;
  void Add(const Physics2D::SolverTime& after, const Physics2D::SolverTime& before) {
    collide += after.collide - before.collide;
    solve += after.solve - before.solve;
    solveVelocity += after.solveVelocity - before.solveVelocity;
    solvePosition += after.solvePosition - before.solvePosition;
    broadphase += after.broadphase - before.broadphase;
    solveTOI += after.solveTOI - before.solveTOI;
  }
  void Add(const StepParts& o) {
    collide += o.collide;
    solve += o.solve;
    solveVelocity += o.solveVelocity;
    solvePosition += o.solvePosition;
    broadphase += o.broadphase;
    solveTOI += o.solveTOI;
  }
  void Print(int frames) const {
    const double f = frames ? 1e6 / frames : 0;
    std::printf(
        "  Box2D's step, us per frame: narrow phase %.1f, islands %.1f (velocity %.1f, position %.1f), "
        "broad phase %.1f, continuous %.1f\n",
        collide * f, (solve - broadphase) * f, solveVelocity * f, solvePosition * f, broadphase * f, solveTOI * f);
  }
};

struct Phase {
  int frames = 0;
  double frameSeconds = 0, solverSeconds = 0, cpuSeconds = 0;
  long long allocations = 0;
  StepParts parts;
  double ratio() const { return solverSeconds > 0 ? frameSeconds / solverSeconds : 0; }
};

// The arena loaded afresh into the one world (as the game loads a scene), the random source
// seeded. The world is made once, with the bot installed, as a run of the game has it.
std::unique_ptr<World> g_world;

World& OpenScene(const char* scene, uint64_t seed) {
  if (!g_world) {
    g_world = std::make_unique<World>();
    app::LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    app::RunLaunchHooks(options);
  }
  Random::InitState(seed);
  if (!SceneManager::LoadSceneNow(scene)) {
    std::fprintf(stderr, "bench_battle: the %s scene did not load\n", scene);
    std::exit(1);
  }
  return *g_world;
}

World& OpenArena(uint64_t seed) { return OpenScene("TestArena", seed); }

// One timed frame, added to the phase.
void TimedFrame(World& world, Phase& phase) {
  const Physics2D::SolverTime solver = Physics2D::solverTime();
  const double solverBefore = solver.seconds;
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
  phase.parts.Add(Physics2D::solverTime(), solver);
  ++phase.frames;
}

struct Battle {
  Phase fight, after;
};

// Sums of the physics census over the fight frames sampled, printed as means.
struct CensusSum {
  int samples = 0;
  double v[13] = {};
  void Add(const Physics2D::Census& c) {
    const int n[13] = {
        c.bodies, c.awakeBodies, c.dynamicBodies, c.staticBodies,     c.bullets,        c.fixtures,          c.sensors,
        c.joints, c.proxies,     c.contacts,      c.touchingContacts, c.sensorContacts, c.continuousContacts};
    for (int i = 0; i < 13; ++i) v[i] += n[i];
    ++samples;
  }
  void Print() const {
    static const char* names[13] = {"bodies",   "awake",           "dynamic",   "static",  "bullets",
                                    "fixtures", "sensors",         "joints",    "proxies", "contacts",
                                    "touching", "sensor contacts", "continuous"};
    std::printf("  physics census, mean over the fight frames:");
    for (int i = 0; i < 13; ++i) std::printf(" %s %.1f", names[i], samples ? v[i] / samples : 0);
    std::printf("\n");
  }
};
CensusSum g_census;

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
    if (fighting) g_census.Add(Physics2D::TakeCensus());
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

// The endless arena with the bot playing it and its spawner's pool kept at 19 enemies on the
// floor (each death answered at once, not a second later as in play), every pooled fighter
// fighting: CPU per frame over `seconds`.
Phase RunEndless(uint64_t seed, double seconds, double& fighters) {
  game::session().campaign.nameMode = "";
  game::session().campaign.nameLevel = "";
  g_world.reset();
  game::session().battle.win = game::session().battle.lose = game::session().battle.pause = false;
  Time::SetTimeScale(1);
  World& world = OpenScene("EndlessMode", seed);
  std::vector<game::HealthScript*> all;
  all.reserve(64);
  for (double t = 0; t < 10 && (t < kLiveAfter || Time::timeScale() == 0); t += kFrame) world.Frame(kFrame);
  game::EndlessModeManager* spawner = game::EndlessModeManager::Instance_.get();
  if (!spawner) {
    std::fprintf(stderr, "bench_battle: the endless arena has no spawner\n");
    std::exit(1);
  }
  int placed = 0;
  // Brings the living enemies up to 19, each set down at its own place along the floor.
  auto topUp = [&] {
    FindObjectsOfType(all);
    int enemies = 0;
    Vector3 player{};
    for (const game::HealthScript* h : all) {
      if (h->deathed) continue;
      if (h->isPlayer) player = h->transform()->position();
      else ++enemies;
    }
    for (; enemies < 19; ++enemies) {
      const int before = spawner->count;
      spawner->_GetEnemy(player);
      if (spawner->count == before) return;  // the run is over
      if (GameObject* e = spawner->PooledEnemy(spawner->count - 1)) {
        const int i = placed++ % 16;
        e->transform()->SetPosition({-26.f + i * 3.4f, (i % 2) ? 2.f : -6.f, 0});
      }
    }
  };
  topUp();
  world.RunFor(static_cast<float>(kLiveAfter));
  Phase p;
  double living = 0;
  g_census = CensusSum{};
  for (double t = 0; t < seconds && !game::session().battle.lose; t += kFrame) {
    TimedFrame(world, p);
    g_census.Add(Physics2D::TakeCensus());
    topUp();
    FindObjectsOfType(all);
    for (const game::HealthScript* h : all) living += !h->deathed;
  }
  fighters = p.frames ? living / p.frames : 0;
  return p;
}

// The whole headless run of a level, from the last world's end to the battle's: its time and
// Box2D's step in it, both on the steady clock that times the step (a thread's CPU time against
// the step's clock put the share over 100 % whenever the machine was busy).
double LoopSeconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

struct Loop {
  double seconds = 0, solverSeconds = 0, simulated = 0;
  // Its parts: the last world's end, the scene's load, the frames before the battle (and
  // Box2D's step in them), the battle.
  double teardown = 0, load = 0, before = 0, beforeSolver = 0, battle = 0;
  int beforeFrames = 0, runs = 0;
  double PerRunMs(double seconds) const { return runs ? seconds * 1e3 / runs : 0; }
};

// A frame before the battle, in a function of its own so that a profiler can be told to watch
// only these (valgrind --toggle-collect='*BeforeFrame*').
__attribute__((noinline)) void BeforeFrame(World& world) { world.Frame(kFrame); }

// A campaign level with the bot playing it, from 2 s after it opens until one side has fallen
// (or 60 s): every frame, its CPU time.
Phase RunLevel(const char* scene, uint64_t seed, Loop& loop) {
  const double start = LoopSeconds();
  ++loop.runs;
  std::string mode, level;
  if (!game::LevelOfSceneName(scene, mode, level)) mode = level = "";
  game::session().campaign.nameMode = mode;
  game::session().campaign.nameLevel = level;
  // A fresh world and game state for each level, as a new run of the game has them.
  g_world.reset();
  const double loadStart = LoopSeconds();
  loop.teardown += loadStart - start;
  game::session().battle.win = game::session().battle.lose = game::session().battle.pause = false;
  Time::SetTimeScale(1);
  World& world = OpenScene(scene, seed);
  const double solverStart = Physics2D::solverTime().seconds;  // a new world starts its own sum
  const double beforeStart = LoopSeconds();
  loop.load += beforeStart - loadStart;
  std::vector<game::HealthScript*> fighters;
  fighters.reserve(64);
  // The bot presses the mission panel's start; the battle is under way when time runs.
  for (double t = 0; t < 10 && (t < kLiveAfter || Time::timeScale() == 0 ||
                                (game::GUIManager::Instance && game::GUIManager::Instance->MissionPanel &&
                                 game::GUIManager::Instance->MissionPanel->activeInHierarchy()));
       t += kFrame) {
    BeforeFrame(world);
    loop.simulated += kFrame;
    ++loop.beforeFrames;
  }
  const double battleStart = LoopSeconds();
  loop.before += battleStart - beforeStart;
  loop.beforeSolver += Physics2D::solverTime().seconds - solverStart;
  Phase p;
  for (double t = kLiveAfter; t < kBattleSeconds && Fighting(fighters); t += kFrame) {
    TimedFrame(world, p);
    g_census.Add(Physics2D::TakeCensus());
  }
  // The battle's part is the time of its frames: the benchmark's own instruments between them
  // (the census of the physics world, the test for the battle's end, the frame's clocks and
  // counters) are no part of the game's run.
  loop.simulated += p.frames * kFrame;
  loop.battle += p.frameSeconds;
  loop.seconds += battleStart - start + p.frameSeconds;
  loop.solverSeconds += Physics2D::solverTime().seconds - solverStart;
  return p;
}

// The scenes measured one by one: the campaign levels in build-list order, then the two
// player arenas.
std::vector<std::string> MeasuredLevels() {
  std::vector<std::string> out;
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
    const std::string name = SceneManager::SceneNameAt(i);
    for (const char* mode : {"Classic_", "Blades_", "Gunfight_"})
      if (name.rfind(mode, 0) == 0) out.push_back(name);
  }
  out.push_back("2 Player");
  out.push_back("2PlayerBoxer");
  return out;
}

struct Row {
  std::string scene;
  double ratio, loopShare, speed, ceiling, loadMs, beforeMs, allocations, bodies, joints, contacts, touching,
      usPerFrame, box2dUs;
};
std::vector<Row> g_rows;

void AddRow(const std::string& scene, double ratio, const Loop& loop, double allocations, int frames,
            double frameSeconds, double solverSeconds) {
  const CensusSum& c = g_census;
  const double n = c.samples ? c.samples : 1;
  g_rows.push_back({scene, ratio, loop.seconds > 0 ? loop.solverSeconds / loop.seconds : 0,
                    loop.seconds > 0 ? loop.simulated / loop.seconds : 0,
                    loop.solverSeconds > 0 ? loop.simulated / loop.solverSeconds : 0, loop.PerRunMs(loop.load),
                    loop.PerRunMs(loop.before), allocations, c.v[0] / n, c.v[7] / n, c.v[9] / n, c.v[10] / n,
                    frames ? frameSeconds / frames * 1e6 : 0, frames ? solverSeconds / frames * 1e6 : 0});
}

// Gunfight_2 under way with `bullets` more in flight, in lanes above the floor so that they
// hit nothing and change no fight: CPU and Box2D's step per frame over 2 s.
Phase RunBullets(int bullets) {
  game::session().campaign.nameMode = "Gunfight";
  game::session().campaign.nameLevel = "2";
  g_world.reset();
  game::session().battle.win = game::session().battle.lose = game::session().battle.pause = false;
  Time::SetTimeScale(1);
  World& world = OpenScene("Gunfight_2", 1);
  for (double t = 0; t < 10 && (t < kLiveAfter || Time::timeScale() == 0); t += kFrame) world.Frame(kFrame);
  GameObject* prefab = Resources::LoadPrefab("Bullet");
  if (!prefab) {
    std::fprintf(stderr, "bench_battle: no Bullet prefab\n");
    std::exit(1);
  }
  for (int i = 0; i < bullets; ++i) {
    const Vector2 at{-40.f + static_cast<float>(i / 20) * 2.5f, 30.f + static_cast<float>(i % 20)};
    GameObject* b = Instantiate(prefab, Vector3{at.x, at.y, 0});
    if (auto* pistol = b->GetComponent<game::BulletPistol>()) {
      pistol->lifeTime = 1e6f;
      pistol->moveSpeed = 8;  // stays over the arena for the whole run
      pistol->SetOnStart(at, {1, 0});
    }
  }
  for (int i = 0; i < 10; ++i) world.Frame(kFrame);
  Phase p;
  for (int i = 0; i < 120; ++i) TimedFrame(world, p);
  return p;
}

}  // namespace

// BENCH_ONLY=name: run only that part (a level's name, "TestArena", "EndlessMode", "crowd" or
// "bullets"), to trace one part's allocations or profile it.
bool Wanted(const std::string& part) {
  const char* only = std::getenv("BENCH_ONLY");
  return !only || !*only || part == only;
}

int main(int argc, char** argv) {
  app::RegisterProgram();
  const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  Debug::SetEchoToStderr(false);
  Resources::SetAssetsRoot(app::GameApp::FindAssetsFolder(argc > 2 ? argv[2] : ""));
  PlayerPrefs::ResetInMemory();
  std::vector<DataError> errors;
  LayerSettings::LoadFromAssets(errors);
  for (const DataError& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());

  if (std::getenv("BENCH_ALLOC_TRACE")) {
    void* probe[2];
    backtrace(probe, 2);  // loads the unwinder before anything is traced
    g_trace = true;
    g_onAllocation = Trace;
  }
  RunBattle(1000);  // warm-up: first-time statics, resource caches, the frame pools
  std::vector<double> fightRatios, afterRatios, speeds;
  Phase fight, after;
  for (int s = 1; s <= seeds && Wanted("TestArena"); ++s) {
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
      to->parts.Add(from->parts);
    }
  }
  std::printf("TestArena (the player and three enemies, autoplay), %d seeds: %d fight frames, %d after\n", seeds,
              fight.frames, after.frames);
  std::printf("  fight: %.1f us per frame, %.1f us of it in Box2D's step\n", fight.frameSeconds / fight.frames * 1e6,
              fight.solverSeconds / fight.frames * 1e6);
  g_census.Print();
  fight.parts.Print(fight.frames);
  std::printf("fight frame / Box2D step in it (median of seeds, target <= 1.25)\nratio %.2f\n", Median(fightRatios));
  std::printf("after the fight frame / Box2D step in it (median of seeds)\nratio %.2f\n", Median(afterRatios));
  std::printf("allocations per frame in the fight: %.2f (%lld in %d frames); after it: %.2f\n",
              fight.frames ? static_cast<double>(fight.allocations) / fight.frames : 0, fight.allocations, fight.frames,
              after.frames ? static_cast<double>(after.allocations) / after.frames : 0);
  std::printf("headless speed: %.0f times real time on one core (median of seeds, target >= 1000)\n", Median(speeds));

  for (const std::string& name : MeasuredLevels()) {
    if (!Wanted(name)) continue;
    const char* level = name.c_str();
    std::vector<double> levelSpeeds, levelRatios;
    Phase all;
    Loop loop;
    g_census = CensusSum{};
    for (int s = 1; s <= seeds; ++s) {
      const Phase p = RunLevel(level, static_cast<uint64_t>(s), loop);
      if (p.frames) levelSpeeds.push_back(p.frames * kFrame / p.cpuSeconds);
      if (p.frames) levelRatios.push_back(p.ratio());
      all.frames += p.frames;
      all.frameSeconds += p.frameSeconds;
      all.solverSeconds += p.solverSeconds;
      all.allocations += p.allocations;
      all.parts.Add(p.parts);
    }
    std::printf(
        "campaign level %s, %d seeds, %d battle frames: %.1f us per frame, %.1f us in Box2D's step, "
        "%.0f times real time (median of seeds), %.2f allocations per frame\n",
        level, seeds, all.frames, all.frames ? all.frameSeconds / all.frames * 1e6 : 0,
        all.frames ? all.solverSeconds / all.frames * 1e6 : 0, Median(levelSpeeds),
        all.frames ? static_cast<double>(all.allocations) / all.frames : 0);
    g_census.Print();
    all.parts.Print(all.frames);
    std::printf("%s battle frame / Box2D step in it (median of seeds, target <= 1.15)\nratio %.2f\n", level,
                Median(levelRatios));
    std::printf(
        "%s headless loop (scene loads included): %.0f times real time, Box2D's step alone %.0f times: "
        "%.1f %% of the ceiling (target >= 90)\n",
        level, loop.seconds > 0 ? loop.simulated / loop.seconds : 0,
        loop.solverSeconds > 0 ? loop.simulated / loop.solverSeconds : 0,
        loop.seconds > 0 ? 100 * loop.solverSeconds / loop.seconds : 0);
    std::printf(
        "  the loop's time per seed, ms: last world's end %.2f, scene load %.2f, %.0f frames before the battle "
        "%.2f (Box2D %.2f), battle %.2f\n",
        loop.PerRunMs(loop.teardown), loop.PerRunMs(loop.load),
        loop.runs ? static_cast<double>(loop.beforeFrames) / loop.runs : 0, loop.PerRunMs(loop.before),
        loop.PerRunMs(loop.beforeSolver), loop.PerRunMs(loop.battle));
    AddRow(name, Median(levelRatios), loop, all.frames ? static_cast<double>(all.allocations) / all.frames : 0,
           all.frames, all.frameSeconds, all.solverSeconds);
  }

  double fighters = 0;
  const Phase endless = Wanted("EndlessMode") ? RunEndless(7, 10, fighters) : Phase{};
  std::printf(
      "endless arena, 19 enemies kept up, 10 s: %d frames, %.1f fighters standing on average, "
      "%.2f ms CPU per frame (target < 4), %.2f allocations per frame\n",
      endless.frames, fighters, endless.frames ? endless.cpuSeconds / endless.frames * 1e3 : 0,
      endless.frames ? static_cast<double>(endless.allocations) / endless.frames : 0);
  g_census.Print();
  endless.parts.Print(endless.frames);
  std::printf("endless arena frame / Box2D step in it (target <= 1.15)\nratio %.2f\n", endless.ratio());
  AddRow("EndlessMode", endless.ratio(), Loop{},
         endless.frames ? static_cast<double>(endless.allocations) / endless.frames : 0, endless.frames,
         endless.frameSeconds, endless.solverSeconds);

  g_world.reset();
  Time::SetTimeScale(1);
  const Phase crowd = Wanted("crowd") ? RunCrowd(7, 10) : Phase{};
  std::printf(
      "20 fighters (TestArena with 16 more enemies), 10 s: %.2f ms CPU per frame (target < 4), "
      "%.2f allocations per frame\n",
      crowd.cpuSeconds / crowd.frames * 1e3, static_cast<double>(crowd.allocations) / crowd.frames);
  std::printf("20 fighters frame / Box2D step in it\nratio %.2f\n", crowd.ratio());
  g_world.reset();

  // The cost of each bullet in flight: the medians of `seeds` runs per count, a line fitted
  // through them, and how far any count lies from it.
  std::printf("bullets in flight, Gunfight_2 (median of %d runs of 120 frames each)\n", seeds);
  std::vector<double> counts, costs;
  for (int n : {0, 25, 50, 100, 150, 200}) {
    if (!Wanted("bullets")) break;
    std::vector<double> cpu, box2d;
    for (int s = 0; s < seeds; ++s) {
      const Phase p = RunBullets(n);
      cpu.push_back(p.cpuSeconds / p.frames * 1e6);
      box2d.push_back(p.solverSeconds / p.frames * 1e6);
    }
    counts.push_back(n);
    costs.push_back(Median(cpu));
    std::printf("  %3d bullets: %.1f us CPU per frame, %.1f us in Box2D's step\n", n, Median(cpu), Median(box2d));
  }
  {
    const double k = static_cast<double>(counts.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < counts.size(); ++i)
      sx += counts[i], sy += costs[i], sxx += counts[i] * counts[i], sxy += counts[i] * costs[i];
    const double slope = (k * sxy - sx * sy) / (k * sxx - sx * sx), base = (sy - slope * sx) / k;
    double worst = 0;
    for (size_t i = 0; i < counts.size(); ++i)
      worst = std::max(worst, std::abs(costs[i] - (base + slope * counts[i])) / (base + slope * counts[i]));
    std::printf("  fitted: %.1f us + %.3f us per bullet; the farthest count lies %.1f %% off the line\n", base, slope,
                100 * worst);
    std::printf("bullets in flight, largest distance from linear (target small)\nratio %.2f\n", worst);
  }
  g_world.reset();
  std::printf(
      "\n| scene | frame / Box2D step | headless loop, %% of the Box2D-only ceiling | loop speed (x real time) "
      "| ceiling (x) | scene load (ms) | before the battle (ms) | allocations per frame | bodies | joints | contacts "
      "| touching | us per frame | Box2D us |\n"
      "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Row& r : g_rows)
    std::printf("| %s | %.2f | %.1f | %.0f | %.0f | %.2f | %.2f | %.2f | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f |\n",
                r.scene.c_str(), r.ratio, 100 * r.loopShare, r.speed, r.ceiling, r.loadMs, r.beforeMs, r.allocations,
                r.bodies, r.joints, r.contacts, r.touching, r.usPerFrame, r.box2dUs);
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
