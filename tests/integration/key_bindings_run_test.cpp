// Key bindings as a player meets them: the options' CONTROLS panel walked by its texts, the
// duel's labels naming the bound keys, a rebound key steering exactly as the default one did,
// and a battle recorded with rebound keys playing back the same whatever the bindings are.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

namespace integration {
namespace {

using nlohmann::json;

const std::string kRightOnL =
    "Up=W;Down=S;Left=A;Right=D;Up2=Up;Down2=Down;Left2=Left;Right2=L;PadSubmit=Pad A;PadBack=Pad B;"
    "PadPause=Pad Start";

json Report(const std::string& path) { return json::parse(engine::testing::ReadFile(path)); }

const json* Element(const json& report, const std::string& path) {
  for (const json& e : report["screen"])
    if (e.value("path", "") == path) return &e;
  return nullptr;
}

void ExpectStepsOk(const json& report) {
  for (const json& step : report["steps"]) EXPECT_TRUE(step.value("ok", false)) << step.dump();
}

// Swap, reset, rebind, cancel, refuse, then the duel: its label names the new key and the key
// steers PLAYER 1 there.
TEST(KeyBindingsWalk, ControlsRebindAKeyAndTheDuelNamesIt) {
  engine::testing::TempFolder dir;
  engine::testing::WriteFile(dir / "s.json", R"js([
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack", "timeout": 15},
    {"click_text": "Close"},
    {"wait_clickable": "GUI_/GUIStart/btnOptions"},
    {"click_text": "OPTIONS"},
    {"wait_clickable": "GUI_/GUIOptions/Box/btnControls"},
    {"click_text": "CONTROLS"},
    {"wait_clickable": "GUI_/GUIOptions/GUI_Controls/Box/P2/Up"},
    {"click_text": "W"},
    {"wait_text": "PRESS A KEY"},
    {"press": "Up"}, {"release": "Up"},
    {"wait_text": "PLAYER 2 UP: ARROW UP (swapped: PLAYER 1 UP now W)"},
    {"click_text": "RESET TO DEFAULTS"},
    {"wait_text": "Default keys back: W A S D, the arrows, the pad's A, B and Start."},
    {"click_text": "ARROW RIGHT"},
    {"press": "L"}, {"release": "L"},
    {"wait_text": "PLAYER 1 RIGHT: L"},
    {"click_text": "A"},
    {"press": "Escape"}, {"release": "Escape"},
    {"wait_text": "Kept A for PLAYER 2 LEFT"},
    {"click_text": "START"},
    {"press": "J"}, {"release": "J"},
    {"wait_text": "Not bound: press a button on the pad"},
    {"click_text": "DONE"},
    {"click": "GUI_/GUIOptions/btnBack"},
    {"wait_clickable": "GUI_/GUIStart/btnMultiplayer"},
    {"click_text": "2 PLAYERS"},
    {"wait_text": "↑ ← ↓ L · pad 2"},
    {"click_text": "STICKS"},
    {"wait_text": "GO!", "timeout": 15},
    {"press": "L"},
    {"wait_text": "TIME", "timeout": 1},
    {"at": 40, "release": "L"},
    {"at": 41, "quit": true}])js");
  const RunResult r =
      RunGame({"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--script", dir / "s.json",
               "--seconds", "90", "--report", dir / "r.json", "--record", dir / "walk.rbr"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json report = Report(dir / "r.json");
  ExpectStepsOk(report);
  EXPECT_EQ(report["prefs"].value("KEY_BINDINGS", ""), kRightOnL);
  // L held in the duel steered PLAYER 1 right: the keyboard's "Horizontal2" (axis slot 2) at 1.
  EXPECT_NE(engine::testing::ReadFile(dir / "walk.rbr").find("\na 2 3f800000\n"), std::string::npos);
  const struct {
    const char* path;
    const char* text;
  } labels[] = {{"GUI_TwoPlayer/CanvasPlayerSecond/LabelP1/Keys", "↑ ← ↓ L · pad 2"},
                {"GUI_TwoPlayer/CanvasPlayerSecond/LabelP2/Keys", "W A S D · pad 1"}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.path);
    const json* e = Element(report, l.path);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->value("text", ""), l.text);
  }
}

// Signs a hand-edited replay the way the game does (FNV-1a of everything before the last line).
std::string Resign(std::string text) {
  text.resize(text.rfind("check "));
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char line[40];
  std::snprintf(line, sizeof line, "check %016" PRIx64 "\n", h);
  return text + line;
}

// The same duel three times: the arrow on the default keys, L rebound to it, and L unbound.
// The rebound key steers exactly as the arrow did; the recording holds what the game saw, so it
// plays back the same with the bindings gone.
TEST(KeyBindingsRun, AReboundKeySteersAsTheDefaultAndItsReplayPlaysTheSame) {
  engine::testing::TempFolder dir;
  const struct {
    const char* name;
    const char* key;
    bool rebound;
  } runs[] = {{"arrow", "Right", false}, {"rebound", "L", true}, {"unbound", "L", false}};
  json reports[3];
  for (int i = 0; i < 3; ++i) {
    const std::string data = dir / (std::string(runs[i].name) + "-data");
    const std::string name = runs[i].name;
    std::filesystem::create_directories(data);
    if (runs[i].rebound)
      engine::testing::WriteFile(data + "/prefs.json",
                                 R"({"version": 1, "strings": {"KEY_BINDINGS": ")" + kRightOnL + "\"}}");
    engine::testing::WriteFile(dir / (name + ".json"), std::string(R"([{"wait_text": "GO!", "timeout": 15},
      {"at": 4.0, "press": ")") + runs[i].key + R"("}, {"at": 7.0, "release": ")" +
                                                           runs[i].key + R"("},
      {"at": 8.0, "quit": true}])");
    const RunResult r = RunGame({"--headless", "--scene", "2 Player", "--seed", "5", "--seconds", "20", "--assets",
                                 RepoAssets(), "--data-dir", data, "--script", dir / (name + ".json"), "--report",
                                 dir / (name + "-report.json"), "--record", dir / (name + ".rbr")});
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
    reports[i] = Report(dir / (name + "-report.json"));
    ExpectStepsOk(reports[i]);
  }
  EXPECT_EQ(reports[1]["prefs"].value("KEY_BINDINGS", ""), kRightOnL);
  for (const char* field : {"objects", "camera"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(reports[0][field], reports[1][field]) << "L steers as the arrow did";
    EXPECT_NE(reports[0][field], reports[2][field]) << "unbound, L steers nothing";
  }

  // Played back with the recorded bindings, and with their line taken out.
  const std::string recorded = engine::testing::ReadFile(dir / "rebound.rbr");
  const size_t pref = recorded.find("pref s KEY_BINDINGS ");
  ASSERT_NE(pref, std::string::npos);
  std::string stripped = recorded;
  stripped.erase(pref, recorded.find('\n', pref) + 1 - pref);
  engine::testing::WriteFile(dir / "stripped.rbr", Resign(stripped));
  for (const char* file : {"rebound.rbr", "stripped.rbr"}) {
    SCOPED_TRACE(file);
    const RunResult r = RunGame({"--headless", "--replay", dir / file, "--data-dir", dir / "viewer-data", "--assets",
                                 RepoAssets(), "--report", dir / "played.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json played = Report(dir / "played.json");
    EXPECT_TRUE(played["replay"]["diverged_at_frame"].is_null());
    for (const char* field : {"objects", "camera", "damage", "frames"})
      EXPECT_EQ(played[field], reports[1][field]) << field;
  }
}

}  // namespace
}  // namespace integration
