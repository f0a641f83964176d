// The run report: every field the tools read.
#include "app/run_report.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/automation/automation_script.h"
#include "engine/automation/screen_probe.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/support/temp_folder.h"
#include "engine/time/time.h"

using namespace engine;

namespace {

// The report without fields other tests added for the game.
DataValue EngineFields(const DataValue& report) {
  // Rebuilds the object key by key so the members keep their order, which matters because the
  // caller compares the report as text. rfind with position 0 can match only at the start, so
  // "test_kills" is dropped while a key such as "latest_run" would stay.
  DataValue out = DataValue::Object();
  for (const auto& [key, value] : report.members())
    if (key.rfind("test_", 0) != 0) out.Add(key, value);
  return out;
}

TEST(RunReportTest, SummarisesTheWorldTheLogAndThePrefs) {
  // The expected text lists the whole prefs object, so the store must start empty and hold just
  // the three keys set here.
  PlayerPrefs::ResetInMemory();
  PlayerPrefs::SetInt("COIN", 100);
  PlayerPrefs::SetFloat("GAMESPEED", 0.6f);
  PlayerPrefs::SetString("MODE", "Classic");
  Random::InitState(42);
  World w;
  GameObject* a = w.CreateGameObject("Player");
  a->tag = "Player";
  a->transform()->SetPosition({1.5f, -2});
  // A child object. The expected "objects" array has only Player and ADManager, so the report
  // lists roots and leaves "Hand" out.
  w.CreateGameObject("Hand", a->transform());
  GameObject* ads = w.CreateGameObject("ADManager");
  // An inactive object must still be listed, with "active" false; DontDestroyOnLoad is what turns
  // its "persistent" to true.
  ads->SetActive(false);
  w.DontDestroyOnLoad(ads);
  w.Frames(3);
  // Both lines are expected in "log", but only the Error line in "errors".
  const std::vector<LogLine> log = {{LogLevel::Info, "游戏胜利！"}, {LogLevel::Error, "broken"}};

  DataValue r = EngineFields(app::RunReport::Build({&log, nullptr, std::string("seconds")}));
  // The whole report is compared as one compact line, so key order and number format count too: a
  // float keeps its decimal point, as in -2.0. The two clock values go through the same writer as
  // the report, so they match digit for digit.
  EXPECT_EQ(
      WriteDataText(r, -1),
      R"({"scene":null,"build_index":-1,"frames":3,"game_time":)" +
          WriteDataText(DataValue::Float(Time::timeAsDouble())) + R"(,"real_time":)" +
          WriteDataText(DataValue::Float(Time::realtimeAsDouble())) +
          R"(,"seed":42,"log":["游戏胜利！","broken"],"log_dropped":0,"errors":["broken"],"errors_dropped":0,)"
          R"("prefs":{"COIN":100,"GAMESPEED":0.6,"MODE":"Classic"},)"
          R"("objects":[{"name":"Player","tag":"Player","active":true,"position":[1.5,-2.0],"persistent":false},)"
          R"({"name":"ADManager","tag":"Untagged","active":false,"position":[0.0,0.0],"persistent":true}],)"
          R"("steps":[],"failed_steps":0,"screen":[],"camera":null,"time_scale":1.0,"flow_state":null,"audio":[],"exit":"seconds"})");
  // Three default frames of 1/60 s make 0.05 s.
  EXPECT_NEAR(r.Find("real_time")->asNumber(), 0.05, 1e-6);
}

TEST(RunReportTest, TheGameAddsFieldsOfItsOwn) {
  // AddField returns false when the name is already taken, whether by a built-in field or by an
  // added one, as with "test_kills" below.
  EXPECT_FALSE(app::RunReport::AddField("frames", [] { return DataValue::Int(0); })) << "the engine's own field";
  int kills = 3;
  {
    // The field lives as long as this object, hence the inner block. The lambda holds a reference
    // to kills, so kills must outlive the field.
    app::RunReport::ScopedField field("test_kills", [&kills] { return DataValue::Int(kills); });
    ASSERT_TRUE(field.added());
    EXPECT_FALSE(app::RunReport::AddField("test_kills", [] { return DataValue::Null(); }));
    World w;
    // Changed after the field was added: a report showing 3 would mean the value was read too
    // early.
    kills = 5;
    DataValue r = app::RunReport::Build({});
    ASSERT_NE(r.Find("test_kills"), nullptr);
    EXPECT_EQ(r.Find("test_kills")->asInt(), 5) << "read when the report is made";
    // Added fields go in before "exit", which stays the last member.
    EXPECT_EQ(r.members().back().first, "exit");
  }
  World w;
  EXPECT_EQ(app::RunReport::Build({}).Find("test_kills"), nullptr) << "gone with its scope";
}

TEST(RunReportTest, WritesAFileOrOneLineOnStandardOutput) {
  engine::testing::TempFolder folder;
  DataValue r = DataValue::Object();
  r.Add("exit", DataValue::String("quit"));
  std::string why;
  ASSERT_TRUE(app::RunReport::Write(r, folder / "report.json", &why)) << why;
  // A file gets indented text with a final newline, while the path "-" below gives one compact
  // line.
  EXPECT_EQ(engine::testing::ReadFile(folder / "report.json"), "{\n  \"exit\": \"quit\"\n}\n");
  // Write does not create parent folders; it returns false and puts the reason in why.
  EXPECT_FALSE(app::RunReport::Write(r, folder / "no/such/folder/report.json", &why));
  EXPECT_NE(why.find("cannot write the report"), std::string::npos) << why;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(app::RunReport::Write(r, "-", &why));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "{\"exit\":\"quit\"}\n");
}

TEST(RunReportTest, TheFlowStateComesFromTheGamesProvider) {
  World w;
  EXPECT_TRUE(app::RunReport::Build({}).Find("flow_state")->isNull()) << "no level flow registered";
  std::string state = "countdown";
  // The provider is asked again at each Build, so changing state is enough to change the next
  // report. An empty string is reported as null.
  ScreenProbe::SetFlowStateProvider([&state] { return state; });
  EXPECT_EQ(app::RunReport::Build({}).Find("flow_state")->asString(), "countdown");
  state = "paused";
  EXPECT_EQ(app::RunReport::Build({}).Find("flow_state")->asString(), "paused");
  state.clear();
  EXPECT_TRUE(app::RunReport::Build({}).Find("flow_state")->isNull()) << "no state now: null";
  // The provider outlives the test body unless removed, and its lambda refers to the local state.
  ScreenProbe::SetFlowStateProvider(nullptr);
}

TEST(RunReportTest, TheCameraIsTheMainCamerasView) {
  World w;
  EXPECT_TRUE(app::RunReport::Build({}).Find("camera")->isNull()) << "no camera";
  GameObject* go = w.CreateGameObject("Main Camera");
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<Camera>();
  cam->orthographicSize = 4;
  go->transform()->SetPosition({2, -1});
  const DataValue r = app::RunReport::Build({});
  EXPECT_EQ(WriteDataText(*r.Find("camera")->Find("position"), -1), "[2.0,-1.0]");
  // orthographicSize is half the view height, so 4 gives a height of 8; the width is that height
  // times the aspect ratio.
  EXPECT_EQ(r.Find("camera")->Find("size")->items()[1].asNumber(), 8);
  EXPECT_FLOAT_EQ(static_cast<float>(r.Find("camera")->Find("size")->items()[0].asNumber()), 8 * cam->aspect());
}

}  // namespace
