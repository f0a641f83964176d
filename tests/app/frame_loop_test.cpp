// The frame loop driven from outside: Start, Step one frame at a time, Finish, as a host with a
// main loop of its own runs it, gives the run Run() gives for the same seed and scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "engine/data/data_text.h"
#include "engine/platform/platform.h"
#include "engine/support/temp_folder.h"

namespace {

using engine::DataValue;
using engine::testing::TempFolder;
using engine::testing::WriteFile;

// Two crates fall, one onto the floor and the other onto it: their places after a second tell
// one frame more or less apart.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -3]},
   "components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Static"}},
                  {"type": "BoxCollider2D", "fields": {"size": [20, 1]}}]},
  {"name": "Low", "transform": {"position": [0, 1]},
   "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]},
  {"name": "High", "transform": {"position": [0.45, 4], "angle": 20},
   "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]}]})";

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(assets.path() / "settings");
    std::filesystem::create_directories(assets.path() / "scenes");
    WriteFile(assets / "settings/build.json", R"({"scenes": ["Drop"]})");
    WriteFile(assets / "scenes/Drop.scene.json", kScene);
  }

  // A headless run of the scene with its own data folder and report.
  app::GameApp App(const std::string& name, double seconds) {
    app::LaunchOptions o;
    o.headless = true;
    o.scene = "Drop";
    o.seed = 7;
    o.seconds = seconds;
    o.assetsDir = assets.str();
    o.dataDir = work / (name + "-data");
    o.reportFile = work / (name + ".json");
    return app::GameApp(o, engine::CreateHeadlessPlatform());
  }

  DataValue Report(const std::string& name) {
    std::vector<engine::DataError> errors;
    std::optional<DataValue> report = engine::ReadDataFile(work / (name + ".json"), name, errors);
    EXPECT_TRUE(report && errors.empty()) << name;
    return report.value_or(DataValue::Object());
  }

  // The places of the report's objects, "name x y" a line.
  static std::string Places(const DataValue& report) {
    std::string out;
    if (const DataValue* objects = report.Find("objects"))
      for (const DataValue& o : objects->items()) {
        const auto& p = o.Find("position")->items();
        out += o.Find("name")->asString() + " " + std::to_string(p[0].asNumber()) + " " +
               std::to_string(p[1].asNumber()) + "\n";
      }
    return out;
  }

  TempFolder assets, work;
};

TEST_F(FrameLoopTest, StepByStepIsTheRunRunGives) {
  ASSERT_EQ(App("run", 1).Run(), app::GameApp::kExitOk);
  const DataValue whole = Report("run");

  app::GameApp stepped = App("steps", 1);
  ASSERT_EQ(stepped.Start(), std::nullopt);
  int frames = 0;
  std::optional<std::string> ended;
  while (!(ended = stepped.Step())) ASSERT_LT(++frames, 1000) << "the run never ends";
  EXPECT_EQ(*ended, "seconds");
  // After the end every call says so again and runs nothing.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stepped.Step(), "seconds");
  EXPECT_EQ(stepped.Finish(), app::GameApp::kExitOk);
  EXPECT_EQ(stepped.Finish(), app::GameApp::kExitOk) << "once";
  const DataValue steps = Report("steps");

  EXPECT_EQ(steps.Find("exit")->asString(), "seconds");
  EXPECT_EQ(steps.Find("frames")->asInt(), frames) << "one world frame a step";
  EXPECT_EQ(steps.Find("frames")->asInt(), whole.Find("frames")->asInt());
  EXPECT_EQ(steps.Find("game_time")->asNumber(), whole.Find("game_time")->asNumber());
  EXPECT_EQ(steps.Find("real_time")->asNumber(), whole.Find("real_time")->asNumber());
  EXPECT_EQ(Places(steps), Places(whole));
  EXPECT_EQ(Places(whole).find("High 0.450000 4.000000"), std::string::npos) << "the crates fell: " << Places(whole);
}

TEST_F(FrameLoopTest, AHostThatStopsEarlyEndsTheRunAsStopped) {
  app::GameApp stepped = App("stopped", 10);
  ASSERT_EQ(stepped.Start(), std::nullopt);
  for (int i = 0; i < 12; ++i) ASSERT_EQ(stepped.Step(), std::nullopt);
  EXPECT_EQ(stepped.Finish(), app::GameApp::kExitOk);
  EXPECT_EQ(stepped.Step(), "stopped") << "finished: no more frames";
  const DataValue report = Report("stopped");
  EXPECT_EQ(report.Find("exit")->asString(), "stopped");
  EXPECT_EQ(report.Find("frames")->asInt(), 12);
}

TEST_F(FrameLoopTest, ARunThatCannotStartRunsNoFrame) {
  std::filesystem::remove(assets / "scenes/Drop.scene.json");
  app::GameApp broken = App("broken", 1);
  EXPECT_EQ(broken.Start(), app::GameApp::kExitStartup);
  EXPECT_EQ(broken.Step(), "error");
  EXPECT_EQ(broken.Finish(), app::GameApp::kExitStartup);
  EXPECT_EQ(Report("broken").Find("exit")->asString(), "error");
}

}  // namespace
