// Scene loads and resident memory: every scene of the build list loaded headless into one
// world (as the game goes from scene to scene), each load timed, then 3 s played in it, the
// allocations per frame of its last 2 s counted and the process's resident memory read. The
// first load of each scene reads its files; the figure quoted is the median of the later ones.
//
//   bench_scenes [loads per scene] [assets folder]      (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "app/game_app.h"
#include "app/program.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/build_list.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"

using namespace engine;

namespace {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMegabytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::RegisterProgram();
  const int loads = argc > 1 ? std::max(2, std::atoi(argv[1])) : 5;
  Debug::SetEchoToStderr(false);
  Resources::SetAssetsRoot(app::GameApp::FindAssetsFolder(argc > 2 ? argv[2] : ""));
  PlayerPrefs::ResetInMemory();
  std::vector<DataError> errors;
  LayerSettings::LoadFromAssets(errors);
  const BuildList list = BuildList::Load(errors);
  for (const DataError& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
  World world;
  double slowest = 0, largest = 0, mostAllocations = 0;
  for (const std::string& scene : list.scenes()) {
    std::vector<double> ms;
    for (int i = 0; i < loads; ++i) {
      const auto start = std::chrono::steady_clock::now();
      if (!SceneManager::LoadSceneNow(scene)) {
        std::fprintf(stderr, "bench_scenes: %s did not load\n", scene.c_str());
        return 1;
      }
      world.Frame(0);  // its Starts run in the first frame
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    world.RunFor(1);
    constexpr int kFrames = 120;  // 2 s, once the scene's pools are built
    const long long allocationsBefore = g_allocations.load();
    for (int f = 0; f < kFrames; ++f) world.Frame(1.f / 60);
    const double allocations = static_cast<double>(g_allocations.load() - allocationsBefore) / kFrames;
    mostAllocations = std::max(mostAllocations, allocations);
    const double first = ms.front();
    std::vector<double> later(ms.begin() + 1, ms.end());
    std::sort(later.begin(), later.end());
    const double median = later[later.size() / 2];
    const double rss = StatusMegabytes("VmRSS");
    slowest = std::max(slowest, median);
    largest = std::max(largest, rss);
    std::printf("  %-18s load %6.1f ms (first %6.1f ms), resident %6.1f MB after 3 s, %.2f allocations per frame\n",
                scene.c_str(), median, first, rss, allocations);
  }
  std::printf("slowest scene load / 50 ms\nratio %.2f\n", slowest / 50);
  std::printf("most allocations per frame in a scene: %.2f\n", mostAllocations);
  std::printf("largest resident memory / 150 MB (peak %.1f MB)\nratio %.2f\n", StatusMegabytes("VmHWM"), largest / 150);
  return 0;
}
