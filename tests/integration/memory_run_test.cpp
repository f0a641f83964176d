// Memory over many battles: twenty minutes of game time of one level played again and again by the
// bot (--autoplay-loop, about 50 battles, a few seconds headless), read from the timeline's
// memory fields. After the warm-up a battle must give back what it took: a scene not freed, a
// pool or cache that grows with every battle shows as a rising floor. docs/RELIABILITY.md has the
// long runs (3 hours, the endless arena, the soak).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/data/data_text.h"
#include "engine/support/temp_folder.h"
#include "integration/run_binary.h"

namespace integration {
namespace {

using engine::DataValue;
using engine::testing::TempFolder;

struct Floor {
  int64_t heap = INT64_MAX, rss = INT64_MAX;
};

// The lowest heap_kb and rss_kb of the timeline lines with from <= t < to.
Floor FloorOf(const std::string& timeline, double from, double to) {
  Floor f;
  std::istringstream lines(timeline);
  for (std::string line; std::getline(lines, line);) {
    std::vector<engine::DataError> errors;
    const auto doc = engine::ParseDataText(line, "timeline", errors);
    if (!doc || !doc->Find("t") || !doc->Find("heap_kb") || !doc->Find("heap_kb")->isInt() || !doc->Find("rss_kb") ||
        !doc->Find("rss_kb")->isInt())
      continue;
    const double t = doc->Find("t")->asNumber();
    if (t < from || t >= to) continue;
    f.heap = std::min(f.heap, doc->Find("heap_kb")->asInt());
    f.rss = std::min(f.rss, doc->Find("rss_kb")->asInt());
  }
  return f;
}

// The least-squares slope of each battle's lowest heap_kb ("battles" on the timeline) against
// the battle's number, over the battles that begin at or after `from` seconds: what a battle
// keeps that the next one does not give back. Fewer than `fewest` battles: nullopt.
std::optional<double> HeapSlopePerBattle(const std::string& timeline, double from, size_t fewest) {
  std::map<int64_t, int64_t> floors;
  std::istringstream lines(timeline);
  for (std::string line; std::getline(lines, line);) {
    std::vector<engine::DataError> errors;
    const auto doc = engine::ParseDataText(line, "timeline", errors);
    const DataValue* battles = doc ? doc->Find("battles") : nullptr;
    const DataValue* heap = doc ? doc->Find("heap_kb") : nullptr;
    if (!battles || !battles->isInt() || !heap || !heap->isInt() || doc->Find("t")->asNumber() < from) continue;
    auto [it, fresh] = floors.emplace(battles->asInt(), heap->asInt());
    if (!fresh) it->second = std::min(it->second, heap->asInt());
  }
  if (floors.size() < fewest) return std::nullopt;
  double mx = 0, my = 0;
  for (const auto& [x, y] : floors) mx += x, my += y;
  mx /= floors.size(), my /= floors.size();
  double sxy = 0, sxx = 0;
  for (const auto& [x, y] : floors) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
  return sxy / sxx;
}

TEST(MemoryRun, LoopingBattlesKeepTheirMemoryFlatAfterTheWarmUp) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine: no flat figures to read";
#endif
  TempFolder dir;
  const RunResult r =
      RunGame({"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--scene", "Gunfight_10",
               "--autoplay-loop", "--seconds", "1200", "--seed", "1", "--timeline", dir / "timeline.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string timeline = engine::testing::ReadFile(dir / "timeline.jsonl");
  const Floor warm = FloorOf(timeline, 300, 600), late = FloorOf(timeline, 900, 1200);
  ASSERT_NE(warm.heap, INT64_MAX) << "no heap_kb on the timeline";
  ASSERT_GT(warm.heap, 0);
  // Measured: 5,732 then 5,756 kB of heap, 28,904 then 29,012 kB resident.
  EXPECT_LE(late.heap, warm.heap * 105 / 100) << "the heap's floor rose from " << warm.heap << " to " << late.heap;
  EXPECT_LE(late.rss, warm.rss * 105 / 100) << "the resident floor rose from " << warm.rss << " to " << late.rss;
}

// Two windows of a few minutes cannot see a creep of a kilobyte a battle: a slope fitted over
// two hours of battles can (Box2D's pools kept their record peak: 0.55 kB a battle, now given
// back between scenes).
TEST(MemoryRun, TwoHoursOfBattlesKeepNoMemoryPerBattle) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine: no flat figures to read";
#endif
  TempFolder dir;
  const RunResult r =
      RunGame({"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--scene", "Gunfight_10",
               "--autoplay-loop", "--seconds", "7200", "--seed", "2", "--timeline", dir / "timeline.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::optional<double> slope = HeapSlopePerBattle(engine::testing::ReadFile(dir / "timeline.jsonl"), 300, 100);
  ASSERT_TRUE(slope) << "fewer than 100 battles after the warm-up";
  EXPECT_LE(*slope, 0.1) << "kB of heap kept per battle";
}

}  // namespace
}  // namespace integration
