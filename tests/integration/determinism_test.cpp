// A headless battle is reproducible from its seed: the same seed twice gives the same fight
// to the last digit, another seed a different one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_binary.h"

namespace integration {
namespace {

// Where every fighter ended up and what each side took, from one autoplay run.
nlohmann::json Battle(int seed) {
  engine::testing::TempFolder run;
  const RunResult r = RunGame({"--headless", "--scene", "TestArena", "--autoplay", "--seed", std::to_string(seed),
                               "--seconds", "12", "--data-dir", run / "data", "--report", run / "report.json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(run / "report.json"));
  return {{"objects", report["objects"]}, {"damage", report["damage"]}, {"frames", report["frames"]}};
}

TEST(DeterminismTest, TheSameSeedReplaysTheSameBattle) {
  const nlohmann::json first = Battle(7);
  ASSERT_FALSE(first["damage"].empty()) << "the fighters met";
  EXPECT_EQ(first.dump(), Battle(7).dump());
  EXPECT_NE(first["objects"].dump(), Battle(8)["objects"].dump());
}

}  // namespace
}  // namespace integration
