// The menu's first run, its opening after a battle and its later launches.
#include "game/flow/start_manager.h"

#include <gtest/gtest.h>

#include "engine/automation/screen_probe.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_navigation.h"
#include "game/flow/daily_manager.h"
#include "game/flow/level_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"
#include "menu_fixture.h"

namespace game {
namespace {

using namespace engine;

// Loads the game's menu scene, works it by button paths and key taps, and reads back the visible
// panels, the stored preferences and the session. Start-up reads the preferences while the scene
// loads, so a test arranges them first: SecondLaunch for a player who has been here before, then
// the values it cares about, then OpenMenu. Without SecondLaunch the load counts as a first run
// and writes the defaults. Later tests walk the panel chain with clicks, Escape or the keyboard
// focus, and give fades and delayed loads time to finish before checking.
class StartManagerTest : public testing::MenuTest {};

TEST_F(StartManagerTest, FirstLaunchWritesTheWholeDefaultBatchWithOneFlush) {
  const int savesBefore = PlayerPrefs::saveCount();
  // Loaded directly, so the save count and the defaults are checked right after the load, before a
  // frame has run.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  EXPECT_EQ(PlayerPrefs::saveCount(), savesBefore + 1) << "the batch is flushed once";
  ASSERT_TRUE(StartManager::Instance);
  EXPECT_TRUE(StartManager::Instance->firstTimePlayGame);
  EXPECT_FALSE(StartManager::Instance->loadLevel);

  const struct {
    const char* key;
    int value;
  } ints[] = {
      {"FirstTimePlayGame", 1}, {"Classic1", 4},       {"COIN", 100},          {"MUSIC", 1},        {"SOUND", 1},
      {"VIBRATION", 0},         {"BOOSTER_HEALTH", 1}, {"BOOSTER_STRENGH", 1}, {"BOOSTER_KILL", 1}, {"DAYLATE", 17},
      {"MONTHLATE", 3},         {"DAYCOUNT", 1},       {"Classicunlocked", 1}, {"WATCHADNUM", 5}};
  for (const auto& c : ints) {
    // A missing key reads as 0, which is also VIBRATION's default, so the value alone would not
    // prove that the key was written.
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.value) << c.key;
  }
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GAMESPEED"), 0.6f);
  EXPECT_FLOAT_EQ(session().battle.speedVelocity, 0.6f);
  EXPECT_FALSE(PlayerPrefs::HasKey("JOY_LEFT")) << "the joystick side stays unset (reads 0, the left layout)";
  EXPECT_EQ(session().wallet.coin, 100);

  // The panels are checked after one more frame, once the menu has put all but the title away.
  Frames(1);
  EXPECT_TRUE(Shown("GUI_/GUIStart"));
  for (const char* hidden : {"GUI_/GUIContinue", "GUI_/GUISelectMode", "GUI_/GUISelect", "GUI_/GUIOptions",
                             "GUI_/GUIBoosters", "GUI_/GUIExit", "GUI_/GUIComingSoon", "GUI_/GUIMultiplayer"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(StartManagerTest, ASecondLaunchLeavesStoredValuesAndTheSpeedAlone) {
  SecondLaunch();
  // Both differ from the first-run defaults (100 and 0.6), so a rewritten default would show.
  PlayerPrefs::SetInt("COIN", 7);
  PlayerPrefs::SetFloat("GAMESPEED", 0.9f);
  OpenMenu();
  EXPECT_FALSE(StartManager::Instance->firstTimePlayGame);
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 7);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GAMESPEED"), 0.9f);
  // These belong to the first-run batch; their absence shows that the batch was skipped, not just
  // that COIN was spared.
  EXPECT_FALSE(PlayerPrefs::HasKey("Classic1"));
  EXPECT_FALSE(PlayerPrefs::HasKey("BOOSTER_KILL"));
  EXPECT_FLOAT_EQ(session().battle.speedVelocity, 0.f) << "set only by a level launch";
  EXPECT_EQ(session().wallet.coin, 7);
}

TEST_F(StartManagerTest, BackFromABattleOpensTheLevelListOfThatModeAndResetsToLevel) {
  SecondLaunch();
  // ToLevel asks the menu to open on a level list, and nameMode says which one. The menu sets it
  // back to 0 as it opens, so the request works once and the load at the end of this test shows
  // the title.
  PlayerPrefs::SetInt("ToLevel", 1);
  PlayerPrefs::SetInt("Bladesunlocked", 1);
  PlayerPrefs::SetInt("Blades1", 3);
  PlayerPrefs::SetInt("Blades2", 4);
  session().campaign.nameMode = "Blades";
  OpenMenu();
  EXPECT_TRUE(StartManager::Instance->loadLevel);
  EXPECT_TRUE(Shown("GUI_/GUISelect"));
  EXPECT_FALSE(Shown("GUI_/GUIStart"));
  EXPECT_FALSE(Shown("GUI_/GUISelectMode"));
  EXPECT_EQ(PlayerPrefs::GetInt("ToLevel"), 0);
  ASSERT_TRUE(LevelManager::Instance);
  EXPECT_EQ(LevelManager::Instance->key, "Blades");
  // The heading is a display name and differs from the key "Blades", which the stored progress
  // uses.
  EXPECT_EQ(On<Text>("GUI_/GUISelect/Heading")->text, "Blade Arena");
  EXPECT_TRUE(Shown("GUI_/GUISelect/Grid/Level12"));
  EXPECT_FALSE(Shown("GUI_/GUISelect/Grid/Level13")) << "Blades has 12 levels";

  // The next launch opens the title again.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  Frames(1);
  EXPECT_FALSE(StartManager::Instance->loadLevel);
  EXPECT_TRUE(Shown("GUI_/GUIStart"));
  EXPECT_FALSE(Shown("GUI_/GUISelect"));
}

TEST_F(StartManagerTest, TheMenuCountsStarsWonSinceTheModeListLastOpened) {
  SecondLaunch();
  PlayerPrefs::SetInt("TOTALSTAR", 1);  // stale: written before the last two wins
  PlayerPrefs::SetInt("Classic1", 3);
  PlayerPrefs::SetInt("Classic2", 2);
  PlayerPrefs::SetInt("Classic3", 4);  // unlocked, never won
  PlayerPrefs::SetInt("Blades1", 1);
  OpenMenu();
  // 3 + 2 from Classic and 1 from Blades make 6. The 4 in Classic3 marks an unlocked level and
  // adds no stars; counting it would give 10.
  EXPECT_EQ(session().wallet.totalStar, 6);
  EXPECT_EQ(PlayerPrefs::GetInt("TOTALSTAR"), 6) << "the leaderboards read the stored total";
}

TEST_F(StartManagerTest, ThePanelChainGoesForwardByButtonsAndBackByEscape) {
  OpenMenu();
  Click("GUI_/GUIStart/btnPlay");
  EXPECT_TRUE(Shown("GUI_/GUIContinue"));
  EXPECT_FALSE(Shown("GUI_/GUIStart"));
  Click("GUI_/GUIContinue/Box/btnModes");
  EXPECT_TRUE(Shown("GUI_/GUISelectMode"));
  Click("GUI_/GUISelectMode/Cards/Classic/btnMode");
  EXPECT_TRUE(Shown("GUI_/GUISelect"));
  // Choosing the mode's card also sets its level count, 15 here, for the list that opens.
  EXPECT_EQ(session().campaign.maxlevel, 15);

  Debug::Capture log;
  // The panels in the order Escape returns to them: one press, one step back.
  const char* chain[] = {"GUI_/GUISelectMode", "GUI_/GUIContinue", "GUI_/GUIStart"};
  for (const char* next : chain) {
    Tap(KeyCode::Escape);
    EXPECT_TRUE(Shown(next)) << next;
  }
  EXPECT_FALSE(Shown("Ca(Clone)/PanelExit")) << "the press that came back to the title does not also leave it";
  Click("GUI_/GUIStart/btnExit");
  EXPECT_FALSE(Shown("GUI_/GUIStart")) << "the dialog stands alone";
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown("GUI_/GUIExit")) << "Escape answers the exit question with no";
  EXPECT_TRUE(Shown("GUI_/GUIStart"));
  // The log has been captured since before the first Escape, so neither the way back nor answering
  // the dialog has run the exit flow.
  EXPECT_EQ(log.Count("ADManager:OpenAd->adName is exit_game"), 0);

  // On the title the back key runs the exit flow: the "exit_game" placement and the exit panel,
  // on every press.
  for (int press = 1; press <= 2; ++press) {
    Tap(KeyCode::Escape);
    EXPECT_TRUE(Shown("Ca(Clone)/PanelExit")) << press;
    // The capture keeps adding up, so the count equals the number of presses: 1, then 2. backNum
    // follows it until the panel's No button sets it back to 0.
    EXPECT_EQ(log.Count("ADManager:OpenAd->adName is exit_game"), press);
    EXPECT_EQ(session().ui.backNum, press);
  }
  // The back key opens PanelExit, while the title's QUIT button opens GUIExit; the two must not
  // appear together.
  EXPECT_FALSE(Shown("GUI_/GUIExit"));
  Click("Ca(Clone)/PanelExit/Box/btnNo");
  EXPECT_FALSE(Shown("Ca(Clone)/PanelExit"));
  EXPECT_EQ(session().ui.backNum, 0);
  EXPECT_TRUE(Shown("GUI_/GUIStart"));
}

TEST_F(StartManagerTest, BackFromMoreModesSoonLeavesTheModeListAlone) {
  OpenMenu();
  Click("GUI_/GUIStart/btnPlay");
  Click("GUI_/GUIContinue/Box/btnModes");
  // By the notice's button, then by the back key.
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "OK");
    Click("GUI_/GUISelectMode/btnMoreModes");
    ASSERT_TRUE(Shown("GUI_/GUIComingSoon"));
    if (byKey) Tap(KeyCode::Escape);
    else Click("GUI_/GUIComingSoon/Box/btnOk");
    Frames(30);  // any fade is over
    EXPECT_FALSE(Shown("GUI_/GUIComingSoon"));
    EXPECT_TRUE(Shown("GUI_/GUISelectMode"));
    EXPECT_FALSE(Shown("GUI_/GUIStart")) << "the title is not shown under the mode list";
    // A list can be visible and still be covered by something that takes the press, so being
    // clickable is checked separately.
    EXPECT_TRUE(ScreenProbe::IsClickable("GUI_/GUISelectMode/Cards/Classic/btnMode"));
  }
}

TEST_F(StartManagerTest, DialogsOpenInPlaceOfTheTitleAndCloseBackToIt) {
  OpenMenu();
  const struct {
    const char* open;
    const char* panel;
    const char* close;
  } cases[] = {
      {"GUI_/GUIStart/btnOptions", "GUI_/GUIOptions", "GUI_/GUIOptions/btnBack"},
      {"GUI_/GUIStart/btnBoosters", "GUI_/GUIBoosters", "GUI_/GUIBoosters/btnBack"},
      {"GUI_/GUIStart/btnExit", "GUI_/GUIExit", "GUI_/GUIExit/Box/btnNo"},
      {"GUI_/GUIStart/btnMultiplayer", "GUI_/GUIMultiplayer", "GUI_/GUIMultiplayer/Box/btnBack"},
  };
  // The menu is not reloaded between cases: each must bring the title back, or the next opening
  // button could not be clicked.
  for (const auto& c : cases) {
    Click(c.open);
    EXPECT_TRUE(Shown(c.panel)) << c.panel;
    EXPECT_FALSE(Shown("GUI_/GUIStart")) << c.panel;
    Click(c.close);
    EXPECT_FALSE(Shown(c.panel)) << c.panel;
    EXPECT_TRUE(Shown("GUI_/GUIStart")) << c.panel;
  }
}

TEST_F(StartManagerTest, TheArenasLoadAQuarterSecondAfterTheirButtons) {
  OpenMenu();
  Debug::Capture log;
  Click("GUI_/GUIStart/btnEndless");
  EXPECT_FALSE(Shown("GUI_/GUIStart"));
  // Longer than the quarter-second wait, so the load has been tried by now.
  world->RunFor(0.4f);
  // The arena was asked for (it may fail to load in this fixture), or, not in this build's
  // list, it is coming soon: the dialog and a warning.
  EXPECT_TRUE(SceneManager::GetActiveScene().name == "EndlessMode" ||
              log.HasLine(LogLevel::Error, {"\"EndlessMode\""}) ||
              (Shown("GUI_/GUIComingSoon") && log.HasLine(LogLevel::Warning, {"\"EndlessMode\"", "coming soon"})));
}

TEST_F(StartManagerTest, TwoPlayerArenasNotInTheBuildOpenComingSoonAndBackReturnsToTheTitle) {
  for (const char* button : {"GUI_/GUIMultiplayer/Box/btn2Player", "GUI_/GUIMultiplayer/Box/btn2PlayerBoxer"}) {
    // Reopened for each button, because an arena that is in the build replaces the menu scene.
    OpenMenu();
    Debug::Capture log;
    Click("GUI_/GUIStart/btnMultiplayer");
    Click(button);
    world->RunFor(0.4f);
    bool shipped = false;  // an arena in the build list is loaded, not offered as coming soon
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
      shipped = shipped ||
                SceneManager::SceneNameAt(i) == (std::string(button).ends_with("Boxer") ? "2PlayerBoxer" : "2 Player");
    // An arena in the build list has no notice to check. The name is matched by the button: one
    // ending in Boxer stands for "2PlayerBoxer", the other for "2 Player".
    if (shipped) continue;
    EXPECT_TRUE(Shown("GUI_/GUIComingSoon")) << button;
    EXPECT_FALSE(log.HasLine(LogLevel::Error, {"cannot load"})) << button;
    Click("GUI_/GUIComingSoon/Box/btnOk");
    EXPECT_TRUE(Shown("GUI_/GUIStart")) << button;
  }
}

TEST_F(StartManagerTest, InitClearsTheLiveControlsFlag) {
  // The session outlives a scene, so a flag left on by a battle would still be set when the menu
  // opens.
  session().ui.isJS = true;
  OpenMenu();
  EXPECT_FALSE(session().ui.isJS);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The keyboard alone: arrows move the focus across a panel, Return presses the focused button.
TEST_F(StartManagerTest, TheKeyboardReachesALevelFromTheTitle) {
  OpenMenu();
  // The first start offers the daily reward over the title; that panel is tested on its own.
  if (DailyManager::Instance) DailyManager::Instance->clickBackDaily();
  UiNavigation& nav = UiNavigation::Of(*world);
  // Tapped during the fade on purpose: the press must not be kept and move the focus later, which
  // is why btnPlay is still the first one focused.
  Tap(KeyCode::Down);
  EXPECT_EQ(nav.focused(), nullptr) << "the opening fade swallows input for its second";
  world->RunFor(1.f);
  ASSERT_NE(nav.focused(), nullptr);
  EXPECT_EQ(nav.focused()->gameObject()->name, "btnPlay") << "the title's first button";
  EXPECT_TRUE(nav.focusShown()) << "drawn at once, for Return to press";
  // The walk is a loop: down to Endless, right to Multiplayer, down to Options, left to Boosters,
  // then up twice through Endless to Play. It tries all four arrows and ends on the button that
  // Return presses next.
  const struct {
    KeyCode key;
    const char* focus;
  } title[] = {{KeyCode::Down, "btnEndless"},  {KeyCode::Right, "btnMultiplayer"}, {KeyCode::Down, "btnOptions"},
               {KeyCode::Left, "btnBoosters"}, {KeyCode::Up, "btnEndless"},        {KeyCode::Up, "btnPlay"}};
  for (const auto& m : title) {
    Tap(m.key);
    EXPECT_EQ(nav.focused()->gameObject()->name, m.focus);
  }
  Tap(KeyCode::Return);
  world->RunFor(0.3f);  // the panel's fade
  EXPECT_TRUE(Shown("GUI_/GUIContinue"));
  EXPECT_EQ(nav.focused()->gameObject()->name, "btnModes") << "nothing to continue yet: the campaign";
  Tap(KeyCode::Return);
  world->RunFor(0.3f);
  EXPECT_TRUE(Shown("GUI_/GUISelectMode"));
  Tap(KeyCode::Return);
  world->RunFor(0.3f);
  EXPECT_TRUE(Shown("GUI_/GUISelect"));
  EXPECT_EQ(nav.focused()->gameObject()->name, "Level1");
  Tap(KeyCode::Right);
  EXPECT_EQ(nav.focused()->gameObject()->name, "Level1") << "locked levels take no focus";
  // Captured from just before the last Return, so the "game_in" line comes from starting the level
  // and not from the panels before it.
  Debug::Capture log;
  Tap(KeyCode::Return);
  EXPECT_EQ(session().campaign.nameLevel, "1");
  EXPECT_TRUE(log.HasLine(LogLevel::Info, {"game_in"}));
}

// The exit question's focus starts on STAY: Return (or Space) right after QUIT keeps the game.
TEST_F(StartManagerTest, TheExitQuestionsFocusStartsOnStay) {
  OpenMenu();
  if (DailyManager::Instance) DailyManager::Instance->clickBackDaily();
  world->RunFor(1.f);   // past the opening fade
  // A click alone might leave the focus hidden; an arrow key first puts the menu in keyboard use
  // before the dialog opens.
  Tap(KeyCode::Right);  // from PLAY, so the focus is shown
  Click("GUI_/GUIStart/btnExit");
  world->RunFor(0.3f);
  UiNavigation& nav = UiNavigation::Of(*world);
  ASSERT_NE(nav.focused(), nullptr);
  EXPECT_EQ(nav.focused()->gameObject()->name, "btnNo");
  Tap(KeyCode::Return);
  // Return pressed the focused btnNo: no quit was requested, and the title is back in place of the
  // dialog.
  EXPECT_FALSE(engine::Device::quitRequested());
  EXPECT_FALSE(Shown("GUI_/GUIExit"));
  EXPECT_TRUE(Shown("GUI_/GUIStart"));
}

}  // namespace
}  // namespace game
