// A button's "onClick" in scene data: each call names a target object, a component type on it
// and a method that type registered; the loader checks the names, a copy calls its own
// targets, and a call whose target is gone is logged without stopping the others.
#include <gtest/gtest.h>

#include "../data/data_build.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/scene/scene_writer.h"
#include "engine/support/test_components.h"
#include "engine/ui/button.h"

namespace {

using namespace engine;
using datatest::BuildSceneText;
using datatest::Child;

// Has one method for each kind of argument a call can carry here (none, integer, text, boolean),
// and each method leaves its mark in a field of its own, so a test can tell which calls arrived
// and with what value.
class CallCounter : public Component {
 public:
  int pings = 0, total = 0;
  std::string word;
  bool flag = false;
  void Ping() { ++pings; }
  void Add(int n) { total += n; }
  void Say(const std::string& w) { word = w; }
  void Set(bool on) { flag = on; }
};

ENGINE_COMPONENT(CallCounter);
// Constants in one file are initialised from top to bottom, so the type is handed over before its
// methods, and the declarations later run in that order.
const bool kCallCounterDeclared = engine_test::AddTestComponent(DeclareCallCounter);
// The order of this list shows in the loader's message "it has Ping, Add, Say, Set", which a test
// below compares word for word.
ENGINE_METHODS(CallCounter, ENGINE_METHOD(CallCounter, Ping), ENGINE_METHOD(CallCounter, Add),
               ENGINE_METHOD(CallCounter, Say), ENGINE_METHOD(CallCounter, Set));
const bool kCallCounterMethodsDeclared = engine_test::AddTestComponent(DeclareCallCounterMethods);

// Pastes the calls unchanged as the value of onClick, so the caller passes a whole JSON array.
// Target is root 0 and Btn root 1; the tests use these positions to fetch the objects and to check
// the error path.
std::string ButtonScene(const std::string& calls) {
  return R"({"objects": [
    {"name": "Target", "components": [{"type": "CallCounter"}], "children": [{"name": "Panel"}]},
    {"name": "Btn", "components": [{"type": "Button", "fields": {"onClick": )" +
         calls + R"(}}]}]})";
}

// Arguments are written as text and reach each method as its parameter's type: "5" adds the
// integer 5, "true" sets a bool. The last call names GameObject, which the scene doesn't list as a
// component, and reaches a child through the path Target/Panel.
TEST(ButtonCallsTest, CallsRunInOrderWithTheirArguments) {
  World w;
  auto b = BuildSceneText(w, ButtonScene(R"([
      {"target": {"path": "Target"}, "component": "CallCounter", "method": "Ping"},
      {"target": {"path": "Target"}, "component": "CallCounter", "method": "Add", "argument": "5"},
      {"target": {"path": "Target"}, "component": "CallCounter", "method": "Say", "argument": "hi"},
      {"target": {"path": "Target"}, "component": "CallCounter", "method": "Set", "argument": "true"},
      {"target": {"path": "Target/Panel"}, "component": "GameObject", "method": "SetActive", "argument": "false"}])"));
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  auto* counter = b.roots[0]->GetComponent<CallCounter>();
  Button* button = b.roots[1]->GetComponent<Button>();
  int codeCalls = 0;
  button->onClick.AddListener([&] { ++codeCalls; });
  button->OnPointerClick();
  EXPECT_EQ(counter->pings, 1);
  EXPECT_EQ(counter->total, 5);
  EXPECT_EQ(counter->word, "hi");
  EXPECT_TRUE(counter->flag);
  EXPECT_FALSE(Child(b.roots[0], "Panel")->activeSelf());
  EXPECT_EQ(codeCalls, 1) << "handlers added by code run too";
  // The second click must leave pings at the 1 from the first click.
  button->interactable = false;
  button->OnPointerClick();
  EXPECT_EQ(counter->pings, 1) << "a button that is off calls nothing";
}

// Each case spoils one part of a single call. Most must fail while the scene loads, with a message
// that names the culprit; the integer argument that isn't a number passes the loader and fails on
// the click.
TEST(ButtonCallsTest, TheLoaderNamesAWrongTypeMethodArgumentOrMember) {
  struct Case {
    const char* call;
    const char* error;
  };
  for (const Case& c :
       {Case{R"({"target": {"path": "Target"}, "component": "Nope", "method": "Ping"})", "no component type \"Nope\""},
        Case{R"({"target": {"path": "Target"}, "component": "CallCounter", "method": "Pong"})",
             "CallCounter has no callable method \"Pong\" (it has Ping, Add, Say, Set)"},
        Case{R"({"target": {"path": "Target"}, "component": "CallCounter", "method": "Add", "argument": "x"})", ""},
        Case{R"({"target": {"path": "Target"}, "component": "GameObject", "method": "SetActive", "argument": "maybe"})",
             "SetActive: expected the argument true or false, found \"maybe\""},
        Case{R"({"target": {"path": "Target"}, "component": "CallCounter", "method": "Ping", "when": 1})",
             "has no member \"when\""},
        Case{R"({"target": {"path": "Nowhere"}, "component": "CallCounter", "method": "Ping"})", "Nowhere"}}) {
    SCOPED_TRACE(c.call);
    // A new world and log for each case, so no object or logged error of an earlier case can
    // satisfy a later check.
    World w;
    Debug::Capture log;
    auto b = BuildSceneText(w, ButtonScene(std::string("[") + c.call + "]"));
    // A case with no expected load error takes the click path instead and skips the loader checks
    // below.
    if (*c.error == 0) {
      // An argument is text until the call: a bad number is reported when clicked.
      ASSERT_TRUE(b.errors.empty()) << b.firstError();
      b.roots[1]->GetComponent<Button>()->OnPointerClick();
      EXPECT_TRUE(log.HasLine(LogLevel::Error, {"button \"Btn\"", "CallCounter.Add", "expected an integer argument"}));
      continue;
    }
    // A failed ASSERT leaves the whole test, so the cases after it don't run; the EXPECT lines
    // below let the loop go on.
    ASSERT_FALSE(b.errors.empty());
    EXPECT_NE(b.firstError().find(c.error), std::string::npos) << b.firstError();
    // The path leads to the exact call: object 1 is Btn, component 0 its Button, and entry 0 the
    // only call in the array.
    EXPECT_NE(b.firstError().find("/objects/1/components/0/fields/onClick/0"), std::string::npos) << b.firstError();
  }
}

TEST(ButtonCallsTest, AGoneTargetIsLoggedAndTheOtherCallsStillRun) {
  World w;
  Debug::Capture log;
  // The call to Doomed stands before the call to Target, so Target's ping shows that the button
  // went on past the failed call.
  auto b = BuildSceneText(w, R"({"objects": [
    {"name": "Target", "components": [{"type": "CallCounter"}]},
    {"name": "Doomed", "components": [{"type": "CallCounter"}]},
    {"name": "Btn", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": {"path": "Doomed"}, "component": "CallCounter", "method": "Ping"},
      {"target": {"path": "Target"}, "component": "CallCounter", "method": "Ping"}]}}]}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  // The flush completes the destruction without running a frame, so the target is gone by the time
  // of the click. From here on b.roots[1] must not be used.
  Destroy(b.roots[1]);
  w.FlushDestroyed();
  b.roots[2]->GetComponent<Button>()->OnPointerClick();
  EXPECT_EQ(b.roots[0]->GetComponent<CallCounter>()->pings, 1);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"button \"Btn\"", "CallCounter.Ping", "target object is gone"}));
}

// The button's target lies inside the tree that is copied, so the copied call has to point at the
// copied Panel. Had it kept the original target, the original's total would be 2 and the copy's 0.
TEST(ButtonCallsTest, ACopyCallsItsOwnTargetsAndTheCallsSurviveWritingTheScene) {
  World w;
  auto b = BuildSceneText(w, R"({"objects": [
    {"name": "Panel", "components": [{"type": "CallCounter"}], "children": [
      {"name": "Btn", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": {"path": "Panel"}, "component": "CallCounter", "method": "Add", "argument": "2"}]}}]}]}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  GameObject* copy = Instantiate(b.roots[0]);
  Child(copy, "Btn")->GetComponent<Button>()->OnPointerClick();
  EXPECT_EQ(copy->GetComponent<CallCounter>()->total, 2);
  EXPECT_EQ(b.roots[0]->GetComponent<CallCounter>()->total, 0);

  // The original was never clicked and its total is still 0, so the 2 found after reloading can
  // come only from the call that was written out and read back. The second world keeps the
  // reloaded objects apart from the first ones.
  const std::string written = WriteDataText(SceneWriter::Write({b.roots[0]}));
  World w2;
  auto again = BuildSceneText(w2, written);
  ASSERT_TRUE(again.errors.empty()) << again.firstError() << "\n" << written;
  Child(again.roots[0], "Btn")->GetComponent<Button>()->OnPointerClick();
  EXPECT_EQ(again.roots[0]->GetComponent<CallCounter>()->total, 2);
}

}  // namespace
