// Memory over many battles: twenty minutes of game time of one level played again and again by the
// bot (--autoplay-loop, about 50 battles, a few seconds headless), read from the timeline's
// memory fields. After the warm-up a battle must give back what it took: a scene not freed, a
// pool or cache that grows with every battle shows as a rising floor. docs/RELIABILITY.md has the
// long runs (3 hours, the endless arena, the soak).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// Calls fn with each line of the timeline that parses.
template <class Fn>
void ForEachLine(const std::string& timeline, Fn fn) {
  std::istringstream lines(timeline);
  for (std::string line; std::getline(lines, line);) {
    std::vector<engine::DataError> errors;
    if (const auto doc = engine::ParseDataText(line, "timeline", errors)) fn(*doc);
  }
}

// The lowest heap_kb and rss_kb of the timeline lines with from <= t < to.
Floor FloorOf(const std::string& timeline, double from, double to) {
  Floor f;
  ForEachLine(timeline, [&](const DataValue& doc) {
    if (!doc.Find("t") || !doc.Find("heap_kb") || !doc.Find("heap_kb")->isInt() || !doc.Find("rss_kb") ||
        !doc.Find("rss_kb")->isInt())
      return;
    const double t = doc.Find("t")->asNumber();
    if (t < from || t >= to) return;
    f.heap = std::min(f.heap, doc.Find("heap_kb")->asInt());
    f.rss = std::min(f.rss, doc.Find("rss_kb")->asInt());
  });
  return f;
}

// The slope of the heap's floor against the battle's number, over the battles that begin at
// or after `from` seconds: what a battle keeps that the next one does not give back. A battle's
// floor is its lowest heap_kb ("battles" on the timeline). A won and a lost battle leave floors
// some 200 kB apart, so the fit runs through the lowest floor of each block of `block` battles
// (their lower envelope), and it is the median of the slopes between every two blocks
// (Theil-Sen): a block that happens to sit high or low cannot tilt it, as it could a
// least-squares line. Fewer than `fewest` blocks: nullopt.
std::optional<double> HeapSlopePerBattle(const std::string& timeline, double from, size_t block, size_t fewest) {
  std::map<int64_t, int64_t> floors;
  ForEachLine(timeline, [&](const DataValue& doc) {
    const DataValue* battles = doc.Find("battles");
    const DataValue* heap = doc.Find("heap_kb");
    if (!battles || !battles->isInt() || !heap || !heap->isInt() || doc.Find("t")->asNumber() < from) return;
    auto [it, fresh] = floors.emplace(battles->asInt(), heap->asInt());
    if (!fresh) it->second = std::min(it->second, heap->asInt());
  });
  std::vector<std::pair<double, double>> points;  // (block's middle battle, its lowest floor)
  std::vector<std::pair<int64_t, int64_t>> run(floors.begin(), floors.end());
  for (size_t i = 0; i + block <= run.size(); i += block) {
    int64_t low = INT64_MAX;
    for (size_t j = i; j < i + block; ++j) low = std::min(low, run[j].second);
    points.emplace_back((run[i].first + run[i + block - 1].first) / 2.0, static_cast<double>(low));
  }
  if (points.size() < fewest) return std::nullopt;
  std::vector<double> slopes;
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t j = i + 1; j < points.size(); ++j)
      slopes.push_back((points[j].second - points[i].second) / (points[j].first - points[i].first));
  const auto middle = slopes.begin() + static_cast<std::ptrdiff_t>(slopes.size() / 2);
  std::nth_element(slopes.begin(), middle, slopes.end());
  return *middle;
}

// The timeline of a headless loop of Gunfight_10 battles by the bot, `seconds` of game time.
std::string LoopTimeline(const TempFolder& dir, int seconds, int seed) {
  const RunResult r = RunGame({"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--scene",
                               "Gunfight_10", "--autoplay-loop", "--seconds", std::to_string(seconds), "--seed",
                               std::to_string(seed), "--timeline", dir / "timeline.jsonl"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.exitCode == 0 ? engine::testing::ReadFile(dir / "timeline.jsonl") : std::string();
}

TEST(MemoryRun, LoopingBattlesKeepTheirMemoryFlatAfterTheWarmUp) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine: no flat figures to read";
#endif
  TempFolder dir;
  const std::string timeline = LoopTimeline(dir, 1200, 1);
  if (HasFailure()) return;
  const Floor warm = FloorOf(timeline, 300, 600), late = FloorOf(timeline, 900, 1200);
  ASSERT_NE(warm.heap, INT64_MAX) << "no heap_kb on the timeline";
  ASSERT_GT(warm.heap, 0);
  // Measured: 5,732 then 5,756 kB of heap, 28,904 then 29,012 kB resident.
  EXPECT_LE(late.heap, warm.heap * 105 / 100) << "the heap's floor rose from " << warm.heap << " to " << late.heap;
  EXPECT_LE(late.rss, warm.rss * 105 / 100) << "the resident floor rose from " << warm.rss << " to " << late.rss;
}

// Two windows of a few minutes cannot see a creep of a kilobyte a battle: a slope fitted over
// three hours of battles can (Box2D's pools kept their record peak: 0.55 kB a battle, now given
// back between scenes). Seeds 1 to 6 read 0.011 to 0.031 kB a battle; with 300 bytes planted
// per battle, 0.35 and 0.36. A stand-off is given up after a minute, so every seed plays on.
TEST(MemoryRun, ThreeHoursOfBattlesKeepNoMemoryPerBattle) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine: no flat figures to read";
#endif
  TempFolder dir;
  const std::string timeline = LoopTimeline(dir, 10800, 5);
  if (HasFailure()) return;
  const std::optional<double> slope = HeapSlopePerBattle(timeline, 300, 8, 40);
  // About 400 battles, some 48 blocks after the warm-up.
  ASSERT_TRUE(slope) << "fewer than 40 blocks of 8 battles after the warm-up";
  EXPECT_LE(*slope, 0.1) << "kB of heap kept per battle";
}

}  // namespace
}  // namespace integration
