// Script steps: parsing, timing, and what each step does to the game.
#include "engine/automation/automation_script.h"

#include <gtest/gtest.h>

#include "engine/automation/click_probe.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/data/data_fixtures.h"
#include "engine/data/data_text.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"

using namespace engine;

namespace {

// Checks a script from its JSON text to its effect on the running game. ParseScript chains the two
// parsers, the data text first and then the steps, and both append to one error list, so a caller
// reads a failure of either stage in the same place. The parsing tests look at the steps or the
// error that come out. The tests on the fixture load a small Menu scene, pass RunDue made-up times
// instead of waiting, and read the outcome from the steps' own flags and messages and from the
// shared Input, PlayerPrefs, SceneManager and Debug state. That state outlives a test, so the
// fixture resets the input and preferences before each one.
std::optional<AutomationScript> ParseScript(const std::string& text, std::vector<DataError>& errors) {
  auto doc = ParseDataText(text, "script.json", errors);
  if (!doc) return std::nullopt;
  return AutomationScript::Parse(*doc, "script.json", errors);
}

// One script holds six kinds of step, and each is checked by the field it fills: value for an
// axis, key for a key, target for a click, or the kind alone where a step carries nothing else to
// compare.
TEST(AutomationScriptTest, ReadsEveryKindOfStep) {
  std::vector<DataError> errors;
  auto script = ParseScript(R"([{"at": 0, "axis": "Horizontal", "value": -1}, {"at": 1.5, "key": "Escape"},
    {"at": 2, "click": "GUI_/panelEndgame/btnNext"}, {"at": 3, "scene": "Classic_1"}, {"at": 4, "report": true},
    {"at": 9, "quit": true}])",
                            errors);
  // The message is built only when the assertion fails, so front() is not called on the empty list
  // of a good parse. The assertion also ends the test before the optional is dereferenced.
  ASSERT_TRUE(script) << ErrorLines(errors).front();
  const auto& s = script->steps();
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0].kind, ScriptStep::Kind::Axis);
  EXPECT_EQ(s[0].value, -1);
  EXPECT_EQ(s[1].key, KeyCode::Escape);
  EXPECT_EQ(s[2].target, "GUI_/panelEndgame/btnNext");
  EXPECT_EQ(s[3].kind, ScriptStep::Kind::Scene);
  EXPECT_EQ(s[4].kind, ScriptStep::Kind::Report);
  EXPECT_EQ(s[5].at, 9);
}

// The time is inherited, not reset: the first step has none before it and gets 0, the second takes
// that 0, the third sets 2.5, and the fourth and fifth both take 2.5.
TEST(AutomationScriptTest, AStepWithoutATimeRunsRightAfterTheOneBeforeIt) {
  std::vector<DataError> errors;
  auto script =
      ParseScript(R"([{"wait_text": "GO!", "timeout": 4}, {"click_text": "Pause"}, {"at": 2.5, "key": "Space"},
    {"wait_clickable": "GUI_/panelPause/btnResume"}, {"screenshot": "paused"}])",
                  errors);
  ASSERT_TRUE(script) << ErrorLines(errors).front();
  const auto& s = script->steps();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].at, 0);
  EXPECT_EQ(s[0].timeout, 4);
  EXPECT_EQ(s[1].at, 0);
  EXPECT_EQ(s[1].kind, ScriptStep::Kind::ClickText);
  EXPECT_EQ(s[3].at, 2.5);
  // A wait step that names no timeout gets the default; the first step shows that a given one, 4,
  // is kept.
  EXPECT_EQ(s[3].timeout, ScriptStep::kDefaultTimeout);
  EXPECT_EQ(s[4].at, 2.5);
  EXPECT_EQ(s[4].kind, ScriptStep::Kind::Screenshot);
}

// The messages are compared whole, so a change of wording in the parser has to be made here too.
// The path in each one is the step's index from 0 and then the key at fault: a bad time in the
// second step is reported at /1/at.
TEST(AutomationScriptTest, RefusesMalformedSteps) {
  struct Case {
    const char* text;
    std::string error;
  };
  // Shared by the cases where no known action can be found: a step with only a time, one with an
  // unknown key, and an element that is not an object.
  const std::string expected =
      "expected a step {\"at\": seconds, and one of \"axis\" (with \"value\"), \"key\", \"click\", \"scene\", "
      "\"report\": true, \"quit\": true, \"wait_text\", \"wait_clickable\", \"wait_scene\", \"wait_focus\" (with an "
      "optional "
      "\"timeout\"), \"click_text\", \"screenshot\", \"type\", \"tap\": [x, y], \"touch\": [x, y], \"lift\": "
      "true, \"press\", \"release\"}";
  const std::string tap = "expected \"tap\": [x, y], screen pixels from the top-left, 0 or more";
  const Case cases[] = {
      {R"({"at": 0})", "script.json: /: expected an array of steps, found an object"},
      {R"([{"at": 1, "click": "a", "timeout": 3}])", "script.json: /0/timeout: \"timeout\" belongs to wait steps only"},
      {R"([{"wait_text": "GO!", "timeout": 0}])",
       "script.json: /0/timeout: expected \"timeout\": real seconds, more than 0"},
      {R"([{"wait_scene": "Menu", "timeout": "5"}])",
       "script.json: /0/timeout: expected \"timeout\": real seconds, more than 0"},
      {R"([{"screenshot": "../../etc/x"}])",
       "script.json: /0/screenshot: expected a file name (letters, digits, spaces, \"_\", \"-\", \".\") for the "
       "screenshot"},
      {R"([{"click_text": ""}])", "script.json: /0/click_text: expected a non-empty string"},
      {R"([{"at": -1, "key": "Space"}])", "script.json: /0/at: expected \"at\": a time in seconds, 0 or more"},
      {R"([{"at": "1", "key": "Space"}])", "script.json: /0/at: expected \"at\": a time in seconds, 0 or more"},
      {R"([{"at": 1e300, "key": "Space"}])", "script.json: /0/at: expected \"at\": a time in seconds up to 1000000"},
      {R"([{"key": "Space"}, {"at": 1000001, "quit": true}])",
       "script.json: /1/at: expected \"at\": a time in seconds up to 1000000"},
      {R"([{"at": 1}])", "script.json: /0: " + expected},
      {R"([{"at": 1, "key": "Space", "click": "a"}])",
       "script.json: /0/click: a step does one thing: \"key\" is given too"},
      {R"([{"at": 1, "jump": true}])", "script.json: /0/jump: unknown key \"jump\"; " + expected},
      {R"([{"at": 1, "key": "Hyper"}])", "script.json: /0/key: unknown key name \"Hyper\""},
      {R"([{"at": 1, "axis": "Horizontal"}])", "script.json: /0: expected \"value\": a number in -1..1"},
      {R"([{"at": 1, "axis": "Horizontal", "value": 2}])",
       "script.json: /0/value: expected \"value\": a number in -1..1"},
      {R"([{"at": 1, "axis": "horizontal", "value": 1}])",
       "script.json: /0/axis: unknown axis \"horizontal\"; expected Horizontal, Vertical, Horizontal2 or Vertical2"},
      {R"([{"at": 1, "click": "a", "value": 1}])", "script.json: /0/value: \"value\" belongs to \"axis\" steps only"},
      {R"([{"at": 1, "quit": false}])", "script.json: /0/quit: expected true"},
      {R"([{"at": 1, "scene": ""}])", "script.json: /0/scene: expected a non-empty string"},
      {R"([{"at": 1, "report": "yes"}])", "script.json: /0/report: expected true"},
      {R"([3])", "script.json: /0: " + expected},
      {R"([{"tap": [10]}])", "script.json: /0/tap: " + tap},
      {R"([{"tap": [10, -1]}])", "script.json: /0/tap: " + tap},
      {R"([{"tap": ["10", 20]}])", "script.json: /0/tap: " + tap},
      {R"([{"tap": "10, 20"}])", "script.json: /0/tap: " + tap},
      {R"([{"touch": [10]}])",
       "script.json: /0/touch: expected \"touch\": [x, y], screen pixels from the top-left, 0 or more"},
      {R"([{"lift": false}])", "script.json: /0/lift: expected true"},
      {R"([{"tap": [10, 20], "value": 1}])", "script.json: /0/value: \"value\" belongs to \"axis\" steps only"},
      {R"([{"press": "Pad Z"}])",
       "script.json: /0/press: unknown key or pad button \"Pad Z\" (keys by their SDL names: \"J\", \"Left Shift\"; "
       "\"Pad A\", \"Pad X\", ...)"},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, so the count of exactly one shows that a bad step is reported
    // once, without follow-on errors.
    std::vector<DataError> errors;
    EXPECT_FALSE(ParseScript(c.text, errors)) << c.text;
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].ToString(), c.error);
  }
}

class AutomationRunTest : public ::testing::Test {
 protected:
  // The files must be on disk before LoadSceneNow looks for the scene. If the load fails, the
  // fatal assertion here keeps the test body from running against an empty world.
  void SetUp() override {
    PlayerPrefs::ResetInMemory();
    Input::Reset();
    assets.Write("settings/build.json", R"({"scenes": ["Menu", "Other"]})");
    // Each child of the panel stands for one outcome of a click: btnGo works, btnOff is inactive,
    // btnLocked is not interactable and label has no component to click. Flag starts inactive, so
    // an odd number of clicks on btnGo shows it and an even number hides it.
    assets.Write("scenes/Menu.scene.json", R"({"objects": [{"name": "GUI_", "children": [{"name": "panel", "children": [
      {"name": "btnGo", "components": [{"type": "ClickProbe", "fields": {"prefKey": "CLICKS", "toggle": {"path": "Flag"}}}]},
      {"name": "btnOff", "active": false, "components": [{"type": "ClickProbe"}]},
      {"name": "btnLocked", "components": [{"type": "ClickProbe", "fields": {"interactable": false}}]},
      {"name": "label"}]}]},
      {"name": "Flag", "active": false}]})");
    assets.Write("scenes/Other.scene.json", R"({"objects": [{"name": "OtherRoot"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  }
  // A script can leave an axis or a key set; without this reset it would still be held in whatever
  // test runs next.
  void TearDown() override { Input::Reset(); }

  // A parse failure is recorded, but the caller gets an empty script and carries on, because a
  // function that returns a value cannot use the fatal assertions.
  AutomationScript Script(const std::string& text) {
    std::vector<DataError> errors;
    auto s = ParseScript(text, errors);
    EXPECT_TRUE(s) << (errors.empty() ? "" : errors[0].ToString());
    return s ? *s : AutomationScript{};
  }

  // Declared before the world, so it is built first and destroyed last: the asset files outlive
  // the objects loaded from them.
  datatest::AssetsFolder assets;
  World world;
};

TEST_F(AutomationRunTest, ClicksReachClickableObjectsOnly) {
  AutomationScript s = Script(R"([{"at": 0, "click": "GUI_/panel/btnGo"}, {"at": 0, "click": "GUI_/panel/btnGo"},
    {"at": 0, "click": "GUI_/panel/btnOff"}, {"at": 0, "click": "GUI_/panel/btnLocked"},
    {"at": 0, "click": "GUI_/panel/label"}, {"at": 0, "click": "GUI_/panel/btnGone"}, {"at": 0, "click": "Nobody/x"}])");
  // All seven steps are due at 0, so one call runs them all; a click that fails does not hold back
  // the ones after it.
  s.RunDue(0);
  std::vector<std::pair<bool, std::string>> outcome;
  for (const ScriptStep& step : s.steps()) outcome.emplace_back(step.ok, step.message);
  EXPECT_EQ(outcome, (std::vector<std::pair<bool, std::string>>{
                         {true, ""},
                         {true, ""},
                         {false, "\"GUI_/panel/btnOff\" is hidden"},
                         {false, "\"GUI_/panel/btnLocked\" cannot be clicked now"},
                         {false, "\"GUI_/panel/label\" has nothing to click"},
                         {false, "no object at \"GUI_/panel/btnGone\""},
                         {false, "no object at \"Nobody/x\""},
                     }));
  // The count is what proves that both clicks landed, since Flag ends hidden just as it began.
  EXPECT_EQ(PlayerPrefs::GetInt("CLICKS"), 2);
  EXPECT_FALSE(GameObject::Find("Flag")) << "shown by the first click, hidden by the second";
}

TEST_F(AutomationRunTest, StepsRunWhenTheirTimeComesInOrder) {
  // The first two steps are out of time order on purpose: the one at 0.5 must run before the one
  // at 1 that stands above it. From the fourth step on, file order and time order agree, so the
  // indexes 3, 4 and 6 below mean the same step either way.
  AutomationScript s =
      Script(R"([{"at": 1, "axis": "Horizontal", "value": 0.5}, {"at": 0.5, "axis": "Horizontal", "value": -1},
    {"at": 1, "key": "Space"}, {"at": 2, "scene": "Other"}, {"at": 2, "scene": "Nowhere"}, {"at": 3, "quit": true},
    {"at": 3, "click": "GUI_/panel/btnGo"}])");
  s.RunDue(0.4);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  s.RunDue(0.5);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  s.RunDue(1.0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "steps of one time run in file order";
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  s.RunDue(2.0);
  EXPECT_TRUE(s.steps()[3].ok);
  EXPECT_FALSE(s.steps()[4].ok);
  EXPECT_EQ(s.steps()[4].message, "the scene \"Nowhere\" cannot be loaded");
  // The scene step is already marked ok, but the active scene is looked at only after a frame has
  // run. The failed load of "Nowhere" must not undo the request for "Other" made just before it.
  world.Frame(1.f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Other");
  // Time 10 is past both steps at 3, so the click is left undone because of the quit and not
  // because it was early.
  s.RunDue(10);
  EXPECT_TRUE(s.quitRequested());
  EXPECT_FALSE(s.steps()[6].done) << "nothing runs after quit";
}

TEST_F(AutomationRunTest, FailedAndUnfinishedStepsAreNamedByFileAndIndex) {
  // The wait holds up what follows it. The game stays in Menu, so step 1 is still waiting when the
  // run ends, and the key at 0.5 has not run although its time has passed; the step at 9 is simply
  // not reached. The wait gives no time of its own and is reported at the 0 of the step before.
  AutomationScript s = Script(R"([{"at": 0, "click": "GUI_/panel/btnGone"}, {"wait_scene": "Other", "timeout": 5},
    {"at": 0.5, "key": "Space"}, {"at": 9, "scene": "Other"}])");
  Debug::Capture log;
  s.RunDue(0);
  s.RunDue(1);
  EXPECT_TRUE(
      log.Contains("script step at 0 s (step 0 of script.json: click \"GUI_/panel/btnGone\") failed: "
                   "no object at \"GUI_/panel/btnGone\""));
  // The argument is the time the run ended, which the warnings quote.
  s.WarnUnfinished(1);
  for (const char* line :
       {"script step at 0 s (step 1 of script.json: wait_scene \"Other\") was still waiting: "
        "the run ended at 1 s",
        "script step at 0.5 s (step 2 of script.json: key \"Space\") never ran: the run ended at 1 s",
        "script step at 9 s (step 3 of script.json: scene \"Other\") never ran: the run ended at 1 s"})
    EXPECT_TRUE(log.HasLine(LogLevel::Warning, {line})) << line;
  EXPECT_EQ(s.failedSteps(), 1) << "an unfinished step is told, not failed";

  AutomationScript quit = Script(R"([{"at": 0, "quit": true}, {"at": 0, "key": "Space"}])");
  quit.RunDue(0);
  // Started after RunDue, so that it holds only what WarnUnfinished says.
  Debug::Capture after;
  quit.WarnUnfinished(0);
  EXPECT_EQ(after.lines().size(), 0u) << "nothing is due to run after a quit";
}

TEST_F(AutomationRunTest, ReportStepsUseTheWriter) {
  AutomationScript s = Script(R"([{"at": 0, "report": true}, {"at": 1, "report": true}])");
  s.RunDue(0);
  // A missing writer fails the step when it runs, not when the script is parsed.
  EXPECT_FALSE(s.steps()[0].ok);
  EXPECT_EQ(s.steps()[0].message, "no --report destination was given");
  int written = 0;
  // The writer's result becomes the step's ok; this one counts its calls and returns true. A count
  // of 1 after the second RunDue shows that the step which failed at 0 is not tried again once a
  // writer exists.
  s.SetReportWriter([&](std::string*) { return ++written > 0; });
  s.RunDue(1);
  EXPECT_TRUE(s.steps()[1].ok);
  EXPECT_EQ(written, 1);
}

}  // namespace
