// Headless runs driven by --script, read back through --report.
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "engine/data/data_text.h"
#include "run_binary.h"

namespace {

using engine::DataValue;
using integration::RunGame;

// Drives the game binary with timed script steps and checks the exit code, the terminal output and
// the report it leaves. RunScript writes the script, runs the automation demo scene and stores the
// report through ParseReport, which records a test failure and returns an empty object if the text
// cannot be parsed. RootObject and BuildIndexOf then supply the values to compare. The last test
// calls RunGame directly, because it sends reports to standard output and tries bad input.
DataValue ParseReport(const std::string& text) {
  std::vector<engine::DataError> errors;
  std::optional<DataValue> doc = engine::ParseDataText(text, "report", errors);
  EXPECT_TRUE(doc) << text;
  return doc ? *doc : DataValue::Object();
}

// Returns the first listed object with that name, or null if there is none. The pointer leads into
// the given report, so it is invalid once that report is replaced.
const DataValue* RootObject(const DataValue& report, const std::string& name) {
  for (const DataValue& o : report.Find("objects")->items())
    if (o.Find("name")->asString() == name) return &o;
  return nullptr;
}

// The build index is the scene's zero-based place in the list of build.json. An unreadable file
// gives -2 and an unlisted scene -1, so a failed comparison shows which of the two happened.
int BuildIndexOf(const std::string& scene) {
  std::vector<engine::DataError> errors;
  auto list = engine::ReadDataFile(integration::RepoAssets() + "/settings/build.json", "build.json", errors);
  if (!list) return -2;
  const auto& names = list->Find("scenes")->items();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].asString() == scene) return static_cast<int>(i);
  return -1;
}

class ScriptRunTest : public ::testing::Test {
 protected:
  // Files keep the same names within a test's folder, so a second call overwrites the script and
  // the report of the first.
  integration::RunResult RunScript(const std::string& script, std::vector<std::string> extra = {}) {
    engine::testing::WriteFile(folder / "script.json", script);
    std::vector<std::string> args = {"--headless",           "--assets", integration::RepoAssets(), "--data-dir",
                                     folder / "data",        "--scene",  "demo_automation",         "--script",
                                     folder / "script.json", "--report", folder / "report.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    integration::RunResult r = RunGame(args);
    report = ParseReport(engine::testing::ReadFile(folder / "report.json"));
    return r;
  }
  engine::testing::TempFolder folder;
  DataValue report;
};

TEST_F(ScriptRunTest, AClickOnAButtonShowsInTheReport) {
  // Only the first click can work: the second button is hidden and the third cannot be clicked.
  // Failed steps do not end the script, so the quit at 1.0 s still runs.
  integration::RunResult r = RunScript(R"([
    {"at": 0.5, "click": "GUI_/panel/btnProbe"},
    {"at": 0.5, "click": "GUI_/panel/btnHidden"},
    {"at": 0.75, "click": "GUI_/panel/btnLocked"},
    {"at": 1.0, "quit": true}])");
  ASSERT_EQ(r.exitCode, app::GameApp::kExitScriptFailed) << "two steps failed\n" << r.err;
  EXPECT_EQ(report.Find("failed_steps")->asInt(), 2);
  EXPECT_EQ(report.Find("scene")->asString(), "demo_automation");
  EXPECT_EQ(report.Find("exit")->asString(), "quit");
  // Headless time advances in fixed steps of a sixtieth of a second, so a quit at 1.0 s comes
  // after exactly 60 frames, however fast the machine is.
  EXPECT_EQ(report.Find("frames")->asInt(), 60);
  // The two refused clicks must not reach the counter, so it stands at 1 and not at 3.
  EXPECT_EQ(report.Find("prefs")->Find("DEMO_CLICKS")->asInt(), 1);
  const DataValue* marker = RootObject(report, "Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->Find("active")->asBool()) << "the click showed it";
  EXPECT_EQ(marker->Find("tag")->asString(), "Finish");
  EXPECT_EQ(engine::WriteDataText(*marker->Find("position"), -1), "[1.5,-2.0]");
  const auto& steps = report.Find("steps")->items();
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_TRUE(steps[0].Find("ok")->asBool());
  EXPECT_FALSE(steps[1].Find("ok")->asBool());
  EXPECT_EQ(steps[1].Find("message")->asString(), "\"GUI_/panel/btnHidden\" is hidden");
  EXPECT_FALSE(steps[2].Find("ok")->asBool());
  EXPECT_TRUE(steps[3].Find("ok")->asBool());
  bool logged = false;
  for (const DataValue& line : report.Find("log")->items()) logged |= line.asString() == "ClickProbe: btnProbe clicked";
  EXPECT_TRUE(logged);
  ASSERT_EQ(report.Find("errors")->size(), 2u) << "each failed step is an error of the run";
  // Steps are numbered from zero, so the second entry of the script appears as step 1.
  EXPECT_EQ(report.Find("errors")->items()[0].asString(),
            "script step at 0.5 s (step 1 of " + folder / "script.json" +
                ": click \"GUI_/panel/btnHidden\") failed: \"GUI_/panel/btnHidden\" is hidden");
}

TEST_F(ScriptRunTest, SecondsSceneStepsAndInterimReports) {
  // The report step at 0.5 s writes to the same path as the final report. Frame 120 and the exit
  // reason below can only come from the final one, which has replaced it.
  integration::RunResult r = RunScript(R"([{"at": 0.25, "scene": "demo_prefabs"}, {"at": 0.5, "report": true}])",
                                       {"--seconds", "2", "--seed", "7"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(report.Find("exit")->asString(), "seconds");
  EXPECT_EQ(report.Find("frames")->asInt(), 120);
  EXPECT_NEAR(report.Find("real_time")->asNumber(), 2.0, 1e-4);
  EXPECT_EQ(report.Find("seed")->asInt(), 7);
  EXPECT_EQ(report.Find("scene")->asString(), "demo_prefabs");
  EXPECT_EQ(report.Find("build_index")->asInt(), BuildIndexOf("demo_prefabs"));
  EXPECT_NE(RootObject(report, "CrateA"), nullptr);
  EXPECT_EQ(RootObject(report, "GUI_"), nullptr) << "the first scene is gone";
  EXPECT_TRUE(report.Find("steps")->items()[1].Find("ok")->asBool());
}

TEST_F(ScriptRunTest, ReportToStandardOutputAndBadScripts) {
  engine::testing::WriteFile(folder / "quit.json", R"([{"at": 0, "quit": true}])");
  // With "-" the report goes to standard output. All of that output is parsed as one document, so
  // any other line printed there would break the test.
  integration::RunResult r =
      RunGame({"--headless", "--assets", integration::RepoAssets(), "--data-dir", folder / "data", "--scene",
               "demo_automation", "--script", folder / "quit.json", "--report", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  DataValue out = ParseReport(r.out);
  // A quit at time 0 acts before the first frame is counted.
  EXPECT_EQ(out.Find("frames")->asInt(), 0);
  EXPECT_EQ(out.Find("exit")->asString(), "quit");

  engine::testing::WriteFile(folder / "bad.json", R"([{"at": 1, "key": "Hyper"}])");
  // The script is rejected as a whole, so the status is 2 and not the one for failed steps. A
  // report is still written, and it carries the same line as the terminal.
  r = RunGame({"--headless", "--assets", integration::RepoAssets(), "--data-dir", folder / "data", "--script",
               folder / "bad.json", "--report", "-"});
  EXPECT_EQ(r.exitCode, 2);
  // The middle part is a path into the script: entry 0, member "key".
  const std::string line = folder / "bad.json" + ": /0/key: unknown key name \"Hyper\"";
  EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  out = ParseReport(r.out);
  EXPECT_EQ(out.Find("exit")->asString(), "error");
  ASSERT_EQ(out.Find("errors")->size(), 1u);
  EXPECT_EQ(out.Find("errors")->items()[0].asString(), line);

  r = RunGame({"--headless", "--assets", integration::RepoAssets(), "--data-dir", folder / "data", "--scene",
               "Atlantis", "--seconds", "1"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("cannot load the scene \"Atlantis\": it is not in settings/build.json"), std::string::npos)
      << r.err;

  // No assets folder or scene is given; the unknown option alone must be enough to end the run
  // with status 2.
  r = RunGame({"--headless", "--frobnicate"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown option \"--frobnicate\""), std::string::npos) << r.err;
}

}  // namespace
