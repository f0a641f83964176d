// The panels a new player trips over, walked by their texts as a player taps them: the
// two-player arenas' sides and keys, the fight keeping its keys from the menu focus, and the
// menu's two-player window and mode purchase.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

namespace integration {
namespace {

using nlohmann::json;

json Walk(const std::string& scene, const std::string& script, engine::testing::TempFolder& dir,
          const std::vector<std::string>& extra = {}) {
  engine::testing::WriteFile(dir / "s.json", script);
  std::vector<std::string> args = {"--headless",   "--assets",  RepoAssets(), "--data-dir", dir / "data",  "--script",
                                   dir / "s.json", "--seconds", "90",         "--report",   dir / "r.json"};
  if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
  args.insert(args.end(), extra.begin(), extra.end());
  const RunResult r = RunGame(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const json report = json::parse(engine::testing::ReadFile(dir / "r.json"));
  for (const json& step : report["steps"]) EXPECT_TRUE(step.value("ok", false)) << step.dump();
  return report;
}

const json* Element(const json& report, const std::string& path) {
  for (const json& e : report["screen"])
    if (e.value("path", "") == path) return &e;
  return nullptr;
}

// In a running duel the arrows, Tab and Return steer and nothing else: no focus frame comes up
// and Return presses no pause button. Escape pauses, RESUME takes the focus, and the panel
// names each player on the side, in the colour and with the keys of the fighter.
TEST(PanelsWalk, DuelSidesAgreeAndTheFightKeepsItsKeys) {
  for (const char* arena : {"2 Player", "2PlayerBoxer"}) {
    SCOPED_TRACE(arena);
    engine::testing::TempFolder keysDir;
    const json fight = Walk(arena, R"([
      {"wait_text": "GO!", "timeout": 15},
      {"wait_clickable": "GUI_/Canvas/btnPause", "timeout": 5},
      {"at": 5.0, "key": "Left"}, {"at": 5.2, "key": "Up"}, {"at": 5.4, "key": "Tab"}, {"at": 5.6, "key": "Return"},
      {"at": 6.0, "quit": true}])",
                            keysDir);
    EXPECT_EQ(fight["flow_state"], "running") << "Return paused nothing";
    for (const json& e : fight["screen"]) EXPECT_FALSE(e.value("focused", false)) << e.dump();
    engine::testing::TempFolder dir;
    const json report = Walk(arena, R"([
      {"wait_text": "GO!", "timeout": 15},
      {"wait_clickable": "GUI_/Canvas/btnPause", "timeout": 5},
      {"key": "Escape"},
      {"wait_focus": "GUI_TwoPlayer/SoloModePauseGame/Card/btnResume", "timeout": 3},
      {"quit": true}])",
                             dir);
    EXPECT_EQ(report["flow_state"], "paused");
    const struct {
      const char* path;
      const char* text;
      bool left;
    } labels[] = {
        {"GUI_TwoPlayer/SoloModePauseGame/Card/HintLeft/Who", "PLAYER 2", true},
        {"GUI_TwoPlayer/SoloModePauseGame/Card/HintLeft/Keys", "W A S D · pad 1", true},
        {"GUI_TwoPlayer/SoloModePauseGame/Card/HintRight/Who", "PLAYER 1", false},
        {"GUI_TwoPlayer/SoloModePauseGame/Card/HintRight/Keys", "arrow keys · pad 2", false},
        {"GUI_TwoPlayer/CanvasPlayerSecond/LabelP2/Who", "PLAYER 2", true},
        {"GUI_TwoPlayer/CanvasPlayerSecond/LabelP1/Who", "PLAYER 1", false},
    };
    for (const auto& l : labels) {
      SCOPED_TRACE(l.path);
      const json* e = Element(report, l.path);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->value("text", ""), l.text);
      const double centre = (*e)["rect"][0].get<double>() + (*e)["rect"][2].get<double>() / 2;
      EXPECT_EQ(centre < 960, l.left) << "on its fighter's side";
    }
    const json* resume = Element(report, "GUI_TwoPlayer/SoloModePauseGame/Card/btnResume");
    const json* menu = Element(report, "GUI_TwoPlayer/SoloModePauseGame/Card/btnMenu");
    ASSERT_TRUE(resume && menu);
    EXPECT_LT((*menu)["rect"][0].get<double>(), (*resume)["rect"][0].get<double>()) << "MENU left, RESUME right";
  }
}

// The title's free coins come up with the title, not a second after it; its two-player window
// names the sides and keys; the mode list asks before a purchase
// and says no for two seconds when the coins are short.
TEST(PanelsWalk, TheMenuNamesTheKeysAndAsksBeforeAPurchase) {
  engine::testing::TempFolder dir;
  const json report = Walk("", R"([
    {"wait_text": "FREE\n+500", "timeout": 0.5},
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack"},
    {"click_text": "Close"},
    {"wait_clickable": "GUI_/GUIStart/btnMultiplayer"},
    {"click_text": "2 PLAYERS"},
    {"wait_text": "◀ PLAYER 2"}, {"wait_text": "W A S D · pad 1"},
    {"wait_text": "PLAYER 1 ▶"}, {"wait_text": "arrow keys · pad 2"},
    {"key": "Escape"},
    {"wait_clickable": "GUI_/GUIStart/btnPlay"},
    {"click_text": "PLAY"},
    {"wait_clickable": "GUI_/GUIContinue/Box/btnModes"},
    {"click_text": "CAMPAIGN"},
    {"wait_clickable": "GUI_/GUISelectMode/Cards/Blades/btnUnlock"},
    {"click_text": "500"},
    {"wait_text": "Not enough coins"},
    {"wait_text": "500 needed"},
    {"at": 1.5, "quit": true}])",
                           dir);
  EXPECT_EQ(report["scene"], "Menu");
  EXPECT_EQ(report["prefs"].value("COIN", 0), 100) << "nothing paid";
}

// The options' joystick button names the side, and follows the choice.
TEST(PanelsWalk, OptionsNameTheJoystickSide) {
  engine::testing::TempFolder dir;
  const json report = Walk("", R"([
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/btnBack"},
    {"click_text": "Close"},
    {"wait_clickable": "GUI_/GUIStart/btnOptions"},
    {"click_text": "OPTIONS"},
    {"wait_clickable": "GUI_/GUIOptions/Box/btnJoySide"},
    {"wait_text": "SHUFFLE"},
    {"click_text": "JOYSTICK: LEFT"},
    {"wait_clickable": "GUI_/GUIOptions/Box/GUI_OPJoy/Box/JoyRight"},
    {"click_text": "RIGHT"},
    {"click_text": "DONE"},
    {"wait_text": "JOYSTICK: RIGHT"},
    {"quit": true}])",
                           dir);
  EXPECT_EQ(report["prefs"].value("JOY_LEFT", 0), 1);
}

// A first battle's tutorial: the side chosen is marked, the pages are read by their buttons.
TEST(PanelsWalk, TheTutorialMarksTheSideAndLeadsToTheMissions) {
  engine::testing::TempFolder dir;
  Walk("Classic_1", R"([
    {"wait_text": "HOW TO MOVE"},
    {"click_text": "STICK RIGHT"},
    {"wait_text": "✓ STICK RIGHT"},
    {"click_text": "NEXT"},
    {"wait_text": "HOW TO FIGHT"},
    {"click_text": "DONE"},
    {"wait_clickable": "GUI_/panelMission/Card/btnStart"},
    {"quit": true}])",
       dir);
}

// A lost battle with a video ready: REVIVE? alone, Escape declines it, DEFEAT, Escape is LEVELS.
TEST(PanelsWalk, BackDeclinesTheReviveThenLeavesTheDefeat) {
  engine::testing::TempFolder dir;
  const json report = Walk("", R"([
    {"at": 1.0, "scene": "Gunfight_10"},
    {"wait_scene": "Gunfight_10", "timeout": 5},
    {"wait_clickable": "GUI_/panelEndgame/Image/Card/btnRevive", "timeout": 80},
    {"key": "Escape"},
    {"wait_clickable": "GUI_/panelEndgame/Card/Normal/btnList"},
    {"wait_text": "DEFEAT"},
    {"key": "Escape"},
    {"wait_scene": "Menu", "timeout": 5},
    {"wait_text": "Gunfight"},
    {"quit": true}])",
                           dir, {"--ads", "ready", "--autoplay", "--seed", "4"});  // a seed the bot loses
  bool levelList = false;
  for (const json& e : report["screen"]) levelList = levelList || e.value("path", "").starts_with("GUI_/GUISelect/");
  EXPECT_TRUE(levelList) << "LEVELS opened the mode's level list";
}

}  // namespace
}  // namespace integration
