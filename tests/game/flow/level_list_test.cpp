// The level list's buttons and launches, and the continue panel.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_navigation.h"
#include "game/flow/level_manager.h"
#include "game/flow/mode_catalogue.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"
#include "menu_fixture.h"

namespace game {
namespace {

using namespace engine;

// Drives the menu scene through clicks and checks what stored level results turn into: the state
// of the level buttons, the battle settings left in session() and the offer on the continue panel.
// A test writes its preferences first, then opens the menu, clicks, and reads the scene, session()
// and a log capture. Launches are checked in two steps, since the settings change at the click and
// the scene load follows later. The rule that picks the level to continue is also tested alone, on
// a small made-up catalogue with no scene.
class LevelListTest : public testing::MenuTest {
 protected:
  // Each Click runs one frame, so the panel it opens is up before the next path is looked up. A
  // failed click ends only that Click call; the later ones still run and report their own
  // failures.
  void OpenClassic() {
    OpenMenu();
    Click("GUI_/GUIStart/btnPlay");
    Click("GUI_/GUIContinue/Box/btnModes");
    Click("GUI_/GUISelectMode/Cards/Classic/btnMode");
  }
  // Levels count from 1 and the vector from 0. A number outside the list gives null, which callers
  // assert on before use. LevelManager::Instance is read unchecked, so the menu must be open.
  static ButtonLevel* Level(int n) {
    const auto& buttons = LevelManager::Instance->btnLevels;
    return n >= 1 && n <= static_cast<int>(buttons.size()) ? buttons[n - 1].get() : nullptr;
  }
  // Reads whether each star image is enabled, in sprStar order, so two stars come out as {true,
  // true, false}.
  static std::vector<bool> Stars(const ButtonLevel* b) {
    std::vector<bool> out;
    for (const Handle<Image>& s : b->sprStar) out.push_back(s->enabled());
    return out;
  }
  // A scene load was asked for: loaded, or refused because this checkout lacks it.
  bool AskedFor(const Debug::Capture& log, const std::string& scene) const {
    // The quotes are part of the search, so a line about "Classic_15" does not pass for
    // "Classic_1". The capture has to start before the launch to hold the refusal.
    return SceneManager::GetActiveScene().name == scene || log.HasLine(LogLevel::Error, {"\"" + scene + "\""});
  }
};

// The stored number decides the look: 4 is an open level without stars, 2 is a win with two stars,
// and level 3, which has no key here, is locked.
TEST_F(LevelListTest, ButtonsShowUnlockedWonAndLockedLevels) {
  SecondLaunch();
  PlayerPrefs::SetInt("Classic1", 4);
  PlayerPrefs::SetInt("Classic2", 2);
  OpenClassic();
  const struct {
    int level;
    bool usable, block, completed;
    std::vector<bool> stars;
  } cases[] = {{1, true, false, false, {false, false, false}},
               {2, true, false, true, {true, true, false}},
               {3, false, true, false, {false, false, false}}};
  for (const auto& c : cases) {
    ButtonLevel* b = Level(c.level);
    ASSERT_NE(b, nullptr) << c.level;
    EXPECT_EQ(b->btnLevel->interactable, c.usable) << c.level;
    EXPECT_EQ(b->panelBlock->activeSelf(), c.block) << c.level;
    EXPECT_EQ(b->levelCompleted, c.completed) << c.level;
    EXPECT_EQ(Stars(b), c.stars) << c.level;
    EXPECT_EQ(b->txtInfo->text, std::to_string(c.level));
  }
  std::string why;
  // The click is made directly because the Click helper would fail the test when a click is
  // refused, and here the refusal is what is wanted.
  EXPECT_FALSE(ClickObjectAtPath("GUI_/GUISelect/Grid/Level3", &why)) << "a locked level cannot be clicked";
}

TEST_F(LevelListTest, AModeOfTwelveLevelsHidesTheOtherButtonsButFillsThem) {
  SecondLaunch();
  // SecondLaunch unlocks Classic only, so Blades needs its own key before the menu loads.
  PlayerPrefs::SetInt("Bladesunlocked", 1);
  OpenMenu();
  Click("GUI_/GUIStart/btnPlay");
  Click("GUI_/GUIContinue/Box/btnModes");
  Click("GUI_/GUISelectMode/Cards/Blades/btnMode");
  ASSERT_EQ(LevelManager::Instance->btnLevels.size(), 15u);
  for (int n = 1; n <= 15; ++n) {
    ButtonLevel* b = Level(n);
    ASSERT_NE(b, nullptr) << n;
    // Button 12 is the last one active and 13 to 15 are off, yet the checks below expect a key and
    // a level number on those too.
    EXPECT_EQ(b->gameObject()->activeSelf(), n <= 12) << n;
    EXPECT_EQ(b->key, "Blades") << n;
    EXPECT_EQ(b->currentLevel, n);
  }
  EXPECT_EQ(session().campaign.maxlevel, 12);
}

TEST_F(LevelListTest, ALevelLaunchSetsTheCurrentModeAndSpeedThenLoadsHalfASecondLater) {
  SecondLaunch();
  // A stored 3 counts as a win, which is what makes the launch below a replay.
  PlayerPrefs::SetInt("Classic1", 3);
  PlayerPrefs::SetFloat("GAMESPEED", 0.8f);
  OpenClassic();
  Debug::Capture log;
  Click("GUI_/GUISelect/Grid/Level1");
  EXPECT_TRUE(log.HasLine(LogLevel::Info, {"game_in"})) << "the launch opens the game_in advert at once";
  EXPECT_EQ(session().campaign.nameMode, "Classic");
  EXPECT_EQ(session().campaign.nameLevel, "1");
  EXPECT_EQ(session().campaign.nameUI, "Classic");
  EXPECT_EQ(session().campaign.keyModeNext, "Blades");
  EXPECT_TRUE(session().campaign.replay) << "level 1 was won before";
  EXPECT_FLOAT_EQ(session().battle.speedVelocity, 0.8f);
  EXPECT_FALSE(Shown("GUI_/GUIStart"));
  // Click has already run one frame, so this stops a little past 0.3 seconds, short of the half
  // second. The second run passes 0.6 and the load must have been asked for.
  world->RunFor(0.3f);
  EXPECT_FALSE(AskedFor(log, "Classic_1"));
  world->RunFor(0.3f);
  EXPECT_TRUE(AskedFor(log, "Classic_1"));
}

TEST_F(LevelListTest, BeforeAnyBattleTheContinuePanelOffersNothing) {
  OpenMenu();
  Click("GUI_/GUIStart/btnPlay");
  EXPECT_EQ(On<Text>("GUI_/GUIContinue/Box/btnContinue/Info")->text, "< An Optional >");
  EXPECT_EQ(On<Text>("GUI_/GUIContinue/Box/BestKill")->text, "< best kill = 0 >");
  Debug::Capture log;
  EXPECT_FALSE(On<Button>("GUI_/GUIContinue/Box/btnContinue")->interactable)
      << "greyed out, so the focus starts on the campaign";
  world->RunFor(1);
  Component* focus = UiNavigation::Of(*world).focused();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->gameObject()->name, "btnModes");
  // The handler is called directly because a greyed button takes no click; it must do nothing by
  // itself when there is no battle to continue.
  On<ContinueScript>("GUI_/GUIContinue")->OnClickContinue();
  // A full second outlasts the launch delay, so a load started by mistake would show by now.
  world->RunFor(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_TRUE(Shown("GUI_/GUIContinue"));
  // A refused load would also leave the Menu scene active, so the log is searched as well.
  for (const LogLine& l : log.lines()) EXPECT_EQ(l.text.find("cannot load"), std::string::npos) << l.text;
}

TEST_F(LevelListTest, ContinuingLevelFiveLaunchesItLikeTheListButWithoutAnAdvert) {
  SecondLaunch();
  PlayerPrefs::SetString("MODE_CONTINUE", "Classic");
  PlayerPrefs::SetInt("LEVEL_CONTINUE", 5);
  PlayerPrefs::SetInt("BESTKILL", 23);
  PlayerPrefs::SetInt("Classic5", 4);  // lost: it is still the one to play
  PlayerPrefs::SetFloat("GAMESPEED", 0.4f);
  OpenMenu();
  Click("GUI_/GUIStart/btnPlay");
  EXPECT_EQ(On<Text>("GUI_/GUIContinue/Box/btnContinue/Info")->text, "< Classic 5 >");
  EXPECT_EQ(On<Text>("GUI_/GUIContinue/Box/BestKill")->text, "< best kill = 23 >");
  Debug::Capture log;
  Click("GUI_/GUIContinue/Box/btnContinue");
  EXPECT_EQ(session().campaign.nameMode, "Classic");
  EXPECT_EQ(session().campaign.nameLevel, "5");
  // The continue path skips the mode cards, so it has to fill in the level count and the next mode
  // itself.
  EXPECT_EQ(session().campaign.maxlevel, 15);
  EXPECT_EQ(session().campaign.keyModeNext, "Blades");
  EXPECT_EQ(session().campaign.nameUI, "Classic");
  EXPECT_FALSE(session().campaign.replay) << "a continued battle is never a replay";
  EXPECT_FLOAT_EQ(session().battle.speedVelocity, 0.4f);
  world->RunFor(0.6f);
  EXPECT_TRUE(AskedFor(log, "Classic_5"));
  // Checked after the load was asked for, so the whole launch is covered and not just the click.
  EXPECT_FALSE(log.HasLine(LogLevel::Info, {"game_in"}));
}

// CONTINUE plays the next level to play, not the battle played last, and says which.
TEST_F(LevelListTest, ContinueAfterAWinOffersTheNextLevelAndNamesIt) {
  SecondLaunch();
  PlayerPrefs::SetString("MODE_CONTINUE", "Classic");
  PlayerPrefs::SetInt("LEVEL_CONTINUE", 5);
  // Level 5 is won and 6 is open but not won. LEVEL_CONTINUE still says 5, so the 6 on the button
  // must come from the search and not from the stored number.
  PlayerPrefs::SetInt("Classic5", 3);
  PlayerPrefs::SetInt("Classic6", 4);
  OpenMenu();
  Click("GUI_/GUIStart/btnPlay");
  EXPECT_EQ(On<Text>("GUI_/GUIContinue/Box/btnContinue/Info")->text, "< Classic 6 >");
  Click("GUI_/GUIContinue/Box/btnContinue");
  EXPECT_EQ(session().campaign.nameLevel, "6");
}

// One search: the stored keys, the level to start from and the level expected. The what field
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct NextCase {
  const char* what;
  std::vector<std::pair<const char*, int>> keys;  // level keys
  const char* mode;
  int level;
  const char* wantMode;
  int wantLevel;
};

// Preferences are shared by the whole process, so they are emptied on both sides of a row; a
// leftover A3 would change which levels are open.
class NextLevelToPlay : public ::testing::TestWithParam<NextCase> {
 protected:
  void SetUp() override { PlayerPrefs::DeleteAll(); }
  void TearDown() override { PlayerPrefs::DeleteAll(); }
};

TEST_P(NextLevelToPlay, IsTheFirstOpenLevelWithoutThreeStars) {
  const NextCase& c = GetParam();
  for (const auto& [key, value] : c.keys) PlayerPrefs::SetInt(key, value);
  // Mode A has three levels and leads to B, which has two and names no next mode. A level key is
  // the mode's key plus the number, as in A2.
  const std::vector<MODEINFO> catalogue = {{"A", "Alpha", 3, 0, nullptr, 0, "B"}, {"B", "Beta", 2, 0, nullptr, 1, ""}};
  const ModeCatalogue::LevelRef r = ModeCatalogue::NextLevelToPlay(catalogue, c.mode, c.level);
  EXPECT_EQ(r.mode, c.wantMode);
  EXPECT_EQ(r.level, c.wantLevel);
}

// From A2 holding 2, the search leaves the won level, passes A3 with three stars and stops at B1,
// open with 4. From A3, B1 holds 0 and B2 has no key, so it wraps round to A1, which has two
// stars. When nothing qualifies, or the mode is not in the catalogue, the starting level comes
// back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextLevelToPlay,
    ::testing::Values(
        NextCase{"never_won_plays_again", {{"A1", 3}, {"A2", 4}}, "A", 2, "A", 2},
        NextCase{"won_goes_on", {{"A1", 3}, {"A2", 3}, {"A3", 4}}, "A", 2, "A", 3},
        NextCase{"passes_three_stars_into_the_next_mode", {{"A1", 3}, {"A2", 2}, {"A3", 3}, {"B1", 4}}, "A", 2, "B", 1},
        NextCase{"round_to_the_start", {{"A1", 2}, {"A2", 3}, {"A3", 3}, {"B1", 0}}, "A", 3, "A", 1},
        NextCase{"all_three_stars_stays", {{"A1", 3}, {"A2", 3}, {"A3", 3}}, "A", 2, "A", 2},
        NextCase{"unknown_level_stays", {{"A1", 4}}, "Z", 4, "Z", 4}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace game
