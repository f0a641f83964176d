// The level flow on the real level scenes: the frozen opening and the real-time countdown,
// restart, the win flow's unlocking (the next level, and after a mode's last level the next
// mode), next level, and the lose flow with its adverts and the revive offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/screen.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_navigation.h"
#include "game/fight/health_script.h"
#include "game/fight/player_movement.h"
#include "game/flow/end_game_script.h"
#include "game/flow/fade_script.h"
#include "game/show/countdown_ready_effect.h"
#include "game/state/session.h"
#include "level_flow_fixture.h"

namespace game {
namespace {

using namespace engine;
namespace fs = std::filesystem;

using testing::LevelFlowTest;

TEST_F(LevelFlowTest, OpensFrozenWithTheMissionsAndRecordsTheBattleToContinue) {
  Open(2);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(session().battle.pause);
  EXPECT_TRUE(Shown("GUI_/panelMission"));
  EXPECT_FALSE(Shown("GUI_/panelEndgame"));
  EXPECT_FALSE(Shown("GUI_/panelPause"));
  EXPECT_FALSE(Shown("GUI_/Canvas/GUIPlay")) << "controls wait for the countdown";
  EXPECT_EQ(PlayerPrefs::GetString(keys::ModeContinue), "Classic");
  EXPECT_EQ(Pref(keys::LevelContinue), 2);
  EXPECT_FALSE(GUIManager::Instance->endMode);
  // The missions panel shows the level's third mission from the level table.
  Text* third = GameObject::Find("GUI_")
                    ->transform()
                    ->Find("panelMission/Card/Missions/MissionC/txtMission")
                    ->gameObject()
                    ->GetComponent<Text>();
  EXPECT_EQ(third->text, "Finish in25 seconds");
  RunFor(5);
  EXPECT_EQ(Time::timeScale(), 0.f) << "nothing starts before the start button";
}

TEST_F(LevelFlowTest, TheFadeAndTheCountdownRunInRealTimeWhileTimeStands) {
  Open(1);
  FadeScript* fade = GUIManager::Instance->fadeScript;
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->img->color.a, 1.f) << "opaque until the fade-in starts";
  RunFor(0.5f);  // 0.25 s wait, then 0.25 s into a 0.5 s fade
  EXPECT_NEAR(fade->img->color.a, 0.5f, 0.05f);
  EXPECT_TRUE(fade->blockClick->activeSelf());
  RunFor(0.3f);
  EXPECT_FALSE(fade->blockClick->activeSelf()) << "the fade is over";
  EXPECT_EQ(fade->img->color.a, 0.f);
  EXPECT_EQ(Time::timeScale(), 0.f);

  ASSERT_TRUE(Click("GUI_/panelMission/Card/btnStart"));
  EXPECT_FALSE(Shown("GUI_/panelMission"));
  EXPECT_TRUE(Shown("GUI_/Canvas/GUIPlay"));
  CountdownReadyEffect* label = GUIScreenSpace::Instance->countdownready;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    seen.push_back(label->txtNumber->text);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_FALSE(Shown("GUI_/Canvas/btnPause"));
    RunFor(1.f - 1 / 60.f);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "GO!"}));
  Frames(2);
  EXPECT_EQ(Time::timeScale(), SlowMotionScript::Instance->timeScale);
  EXPECT_FALSE(session().battle.pause);
  EXPECT_TRUE(session().ui.isJS);
  EXPECT_TRUE(Shown("GUI_/Canvas/btnPause"));
  EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(LevelFlowTest, ARestartSkipsTheMissionPanelAndTheTutorialAndCountsDownAfterHalfASecond) {
  PlayerPrefs::SetInt(keys::NeverShowAgain, 0);  // a player who would see the tutorial
  Open(1);
  HoldEnemies();
  GUIManager::Instance->SkipMission();  // as the tutorial does when it is over
  RunFor(4.1f);
  ASSERT_TRUE(Click("GUI_/Canvas/btnPause"));
  ASSERT_TRUE(Click("GUI_/panelPause/Card/btnRestart"));
  EXPECT_TRUE(session().campaign.replayLevel);
  EXPECT_FALSE(session().ui.isJS);
  Frames(2);  // the reload happens at the end of the frame
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Classic_1");
  EXPECT_FALSE(session().campaign.replayLevel) << "cleared by the battle that used it";
  EXPECT_FALSE(Shown("GUI_/panelMission"));
  for (GameObject* root : world->RootObjects())
    EXPECT_EQ(root->name.find("canvasTutorial"), std::string::npos) << "no tutorial on a restart";
  EXPECT_FALSE(Shown("GUI_/Canvas/GUIPlay"));
  RunFor(0.55f);
  EXPECT_TRUE(Shown("GUI_/Canvas/GUIPlay")) << "the countdown began by itself";
  RunFor(4.1f);
  EXPECT_FALSE(session().battle.pause);
}

TEST_F(LevelFlowTest, AnEndlessRestartLeavesTheNextCampaignBattleItsMissionPanel) {
  PlayerPrefs::SetInt(keys::NeverShowAgain, 1);  // the mission panel, no tutorial
  ASSERT_TRUE(SceneManager::LoadSceneNow("EndlessMode"));
  Frames(1);
  ASSERT_TRUE(GUIManager::Instance && GUIManager::Instance->EndlessMode);
  GUIManager::Instance->click_Restart();
  Frames(2);  // the endless arena again
  EXPECT_EQ(SceneManager::GetActiveScene().name, "EndlessMode");
  EXPECT_FALSE(session().campaign.replayLevel) << "the restarted arena took its own flag";
  Open(1);  // from the level list
  EXPECT_TRUE(Shown("GUI_/panelMission")) << "a first start of a level shows its missions";
  RunFor(1);
  EXPECT_TRUE(session().battle.pause) << "and waits for its start button";
}

TEST_F(LevelFlowTest, PauseFreezesAndResumeGivesTheTimeBack) {
  Open(1);
  HoldEnemies();
  StartBattle();
  ASSERT_TRUE(Click("GUI_/Canvas/btnPause"));
  EXPECT_TRUE(session().battle.pause);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(Shown("GUI_/panelPause"));
  EXPECT_FALSE(Shown("GUI_/Canvas/GUIPlay"));
  EXPECT_GE(LogIndex("adName is pause"), 0);
  ASSERT_TRUE(Click("GUI_/panelPause/Card/btnResume"));
  EXPECT_FALSE(session().battle.pause);
  EXPECT_EQ(Time::timeScale(), SlowMotionScript::Instance->timeScale);
  EXPECT_FALSE(Shown("GUI_/panelPause"));
  EXPECT_TRUE(Shown("GUI_/Canvas/GUIPlay"));
  EXPECT_TRUE(Shown("GUI_/Canvas/btnPause"));
}

// The level after a won one: locked becomes unlocked, anything else stays; Next level loads it.
struct NextKeyCase {
  const char* what;
  int before, after;
  bool replay;
};

class NextLevelKey : public LevelFlowTest, public ::testing::WithParamInterface<NextKeyCase> {};

TEST_P(NextLevelKey, AWinUnlocksTheNextLevelOnlyFromLockedAndNextLevelLoadsIt) {
  const NextKeyCase& c = GetParam();
  PlayerPrefs::SetInt("Classic2", c.before);
  PlayerPrefs::SetInt("Classic1", 3);  // won before with three stars
  Open(1);
  HoldEnemies();
  StartBattle();
  ASSERT_TRUE(Click("GUI_/Canvas/btnPause"));
  ASSERT_TRUE(Click("GUI_/panelPause/Card/Boosters/SlotKill/AKill_BT"));  // a booster: two stars at most now
  RunFor(0.6f);
  WinNow();
  EXPECT_TRUE(Shown("GUI_/panelEndgame/Card/titleWin"));
  EXPECT_FALSE(Shown("GUI_/panelEndgame/Card/titleLose"));
  EXPECT_TRUE(Shown("GUI_/panelEndgame/Card/Normal/btnNext"));
  RunFor(0.2f);  // the after-win unlock
  EXPECT_EQ(Pref("Classic2"), c.after);
  EXPECT_EQ(Pref("Classic1"), 3) << "a level keeps its stars";
  ASSERT_TRUE(Click("GUI_/panelEndgame/Card/Normal/btnNext"));
  RunFor(0.6f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Classic_2");
  EXPECT_EQ(session().campaign.nameLevel, "2");
  EXPECT_EQ(session().campaign.replay, c.replay);
  EXPECT_GE(LogIndex("过关！！"), 0);
}

// A level loaded by its scene name while the game still holds another launch (a tool's scene
// load after Classic 15 of a 12-level mode card) plays as itself: its win opens Classic 2 and
// Next loads it, where it used to ask for Classic_16 and log an error.
TEST_F(LevelFlowTest, ALevelLoadedByNamePlaysAsItselfNotAsTheLastLaunch) {
  PlayerPrefs::SetInt("Classic2", 0);
  Open(1, 12);
  session().campaign.nameLevel = "15";  // what the last launch left
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  Frames(1);
  EXPECT_EQ(session().campaign.nameLevel, "1");
  EXPECT_EQ(session().campaign.maxlevel, 15) << "the catalogue's length of the mode";
  HoldEnemies();
  StartBattle();
  WinNow();
  RunFor(0.2f);
  EXPECT_EQ(Pref("Classic2"), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("Classic16"));
  ASSERT_TRUE(Click("GUI_/panelEndgame/Card/Normal/btnNext"));
  RunFor(0.6f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Classic_2");
  EXPECT_FALSE(log.HasLine(LogLevel::Error, {}));
}

// All a win earns goes to the file in one save, so a game killed at any moment holds none of it
// or all of it: the stars, the missions, their coins and the next level opened.
TEST_F(LevelFlowTest, AWinReachesTheFileInOneSave) {
  PlayerPrefs::SetInt("Classic2", 0);
  Open(1);
  HoldEnemies();
  StartBattle();
  EnemiesManager::Instance->deleteAllEnemy();
  EXPECT_EQ(SavesInTheFrameTheLevelIsWon("Classic1"), 1);
  EXPECT_EQ(Pref("Classic2"), 4) << "opened in that save";
  EXPECT_EQ(Pref("Classic1MissionA"), 1);
  const int coins = Pref(keys::Coin), stars = Pref("Classic1");
  RunFor(1.5f);
  EXPECT_EQ(Pref(keys::Coin), coins) << "no coins of the win come in a later save";
  EXPECT_EQ(Pref("Classic1"), stars);
  EXPECT_EQ(Pref("Classic2"), 4);
}

INSTANTIATE_TEST_SUITE_P(States, NextLevelKey,
                         ::testing::Values(NextKeyCase{"locked", 0, 4, false}, NextKeyCase{"unlocked", 4, 4, false},
                                           NextKeyCase{"won with two stars", 2, 2, true}),
                         [](const auto& info) {
                           std::string s = info.param.what;
                           for (char& ch : s)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return s;
                         });

// A copy of the assets whose build list also holds the next mode's first level.
class LastLevelTest : public LevelFlowTest {
 protected:
  void SetUp() override {
    LevelFlowTest::SetUp();
    copy = data.path() / "assets";
    fs::create_directories(copy / "settings");
    fs::create_directories(copy / "scenes");
    fs::create_directory_symlink(fs::path(assets) / "resources", copy / "resources");
    fs::create_symlink(fs::path(assets) / "settings/layers.json", copy / "settings/layers.json");
    for (const char* s : {"Classic_3", "Classic_1"})
      fs::copy_file(fs::path(assets) / "scenes" / (std::string(s) + ".scene.json"),
                    copy / "scenes" / (std::string(s) + ".scene.json"));
    fs::copy_file(fs::path(assets) / "scenes/Classic_1.scene.json", copy / "scenes/Ninja_1.scene.json");
    std::ofstream(copy / "settings/build.json") << R"({"scenes": ["Classic_1", "Classic_3", "Ninja_1"]})";
    UseAssets(copy.string());
    session().campaign.CreateClould(
        {{"Classic", "Classic", 3, 0, nullptr, 0, "Ninja"}, {"Ninja", "Ninja", 20, 500, nullptr, 1, "Ninja"}});
  }
  fs::path copy;
};

TEST_F(LastLevelTest, WinningAModesLastLevelOpensTheNextModeAndNextLevelLoadsItsFirstLevel) {
  for (int before : {0, 2}) {
    SCOPED_TRACE("next mode's level 1 held " + std::to_string(before));
    PlayerPrefs::SetInt("Ninja1", before);
    PlayerPrefs::DeleteKey("Ninjaunlocked");
    PlayerPrefs::SetInt("Classic4", 0);
    PlayerPrefs::SetInt("Classic3", 4);  // not won yet in either round
    PlayerPrefs::SetInt(keys::Coin, 100);
    Open(3, 3, "Ninja");
    HoldEnemies();
    EXPECT_TRUE(GUIManager::Instance->endMode);
    StartBattle();
    EnemiesManager::Instance->deleteAllEnemy();
    Frames(1);
    CountdownReadyEffect* banner = GUIScreenSpace::Instance->panelWin_Lose;
    EXPECT_EQ(banner->txtNumber->text, "Classic\r\nCompleted!");
    const int coinsBefore = Pref(keys::Coin);  // the three kills are paid already
    EXPECT_EQ(SavesInTheFrameTheLevelIsWon("Classic3"), 1) << "the next mode and its coins in the win's one save";
    EXPECT_EQ(Pref("Ninja1"), before == 0 ? 4 : before);
    EXPECT_EQ(Pref("Ninjaunlocked"), 1);
    // 50 for the mode, 150 for three missions (no booster, full health, all killed).
    EXPECT_EQ(Pref(keys::Coin), coinsBefore + 50 + 150);
    RunFor(0.2f);
    EXPECT_EQ(Pref("Classic4"), 0) << "the after-win unlock does nothing after a mode's last level";
    ASSERT_TRUE(Click("GUI_/panelEndgame/Card/Normal/btnNext"));
    RunFor(0.6f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Ninja_1");
    EXPECT_EQ(session().campaign.nameMode, "Ninja");
    EXPECT_EQ(session().campaign.nameLevel, "1");
    EXPECT_EQ(session().campaign.maxlevel, 20);
    EXPECT_FALSE(session().campaign.replay);
    EXPECT_GE(LogIndex("不过关！！"), 0);
  }
}

TEST_F(LastLevelTest, AfterTheLastModeNextLevelGoesBackToTheModeList) {
  session().campaign.CreateClould({{"Classic", "Classic", 3, 0, nullptr, 0, "Classic"}});
  Open(3, 3, "Classic");  // the last mode names itself as the next one
  HoldEnemies();
  StartBattle();
  WinNow();
  ASSERT_TRUE(Click("GUI_/panelEndgame/Card/Normal/btnNext"));
  RunFor(0.6f);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  EXPECT_EQ(Pref(keys::ToLevel), 0) << "the menu opens at the mode list, not a level list";
  EXPECT_EQ(session().campaign.nameMode, "Classic");
}

TEST_F(LevelFlowTest, AfterAWinReturnPressesNextLevelNotTheVideoBeforeIt) {
  Open(1);
  HoldEnemies();
  StartBattle();
  WinNow();
  RunFor(3);  // the end panel settles
  ASSERT_TRUE(Shown("GUI_/panelEndgame/Card/Normal/btnNext"));
  Component* focus = UiNavigation::Of(*world).focused();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->gameObject()->name, "btnNext");
  EXPECT_TRUE(UiNavigation::Of(*world).focusShown());
  Input::BeginFrame();
  Input::TapKey(KeyCode::Return);
  RunFor(0.6f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Classic_2");
}

TEST_F(LevelFlowTest, TheLevelListButtonUnlocksTheNextLevelAndAsksForTheLevelList) {
  PlayerPrefs::SetInt("Classic2", 0);
  Open(1);
  HoldEnemies();
  StartBattle();
  WinNow();
  ASSERT_TRUE(Click("GUI_/panelEndgame/Card/Normal/btnList"));
  EXPECT_FALSE(session().ui.isJS);
  for (int i = 0; i < 60 && SceneManager::GetActiveScene().buildIndex != 0; ++i) Frames(1);
  ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  // Seen before the menu's first frame, which answers the request.
  EXPECT_EQ(Pref(keys::ToLevel), 1);
  EXPECT_EQ(Pref("Classic2"), 4);
}

// Losing: the end panel's lose face, the adverts in order, the revive offer when it is ready.
struct LoseCase {
  const char* what;
  bool reviveReady, videoOwed;
};

class LoseFlow : public LevelFlowTest, public ::testing::WithParamInterface<LoseCase> {};

TEST_P(LoseFlow, ShowsTheLoseFaceAndOpensTheOwedVideoBeforeTheFailAdvert) {
  const LoseCase& c = GetParam();
  Open(1);
  HoldEnemies();
  StartBattle();
  session().ui.isResur = c.reviveReady;
  session().ui.isPlayAD = c.videoOwed;
  const int from = static_cast<int>(log.lines().size());
  PlayerMovement::Instance->healthPlayer->death();
  ASSERT_TRUE(session().battle.lose);
  RunFor(1.2f);
  EXPECT_EQ(Shown("GUI_/panelEndgame/Image"), c.reviveReady) << "the revive offer";
  // One card at a time: the defeat card waits under the offer until it is declined.
  EXPECT_EQ(Shown("GUI_/panelEndgame/Card"), !c.reviveReady);
  if (c.reviveReady) {
    ASSERT_TRUE(Click("GUI_/panelEndgame/Image/Card/btnNoThanks"));
    Frames(2);
    EXPECT_FALSE(Shown("GUI_/panelEndgame/Image"));
  }
  EXPECT_TRUE(Shown("GUI_/panelEndgame/Card/titleLose"));
  EXPECT_FALSE(Shown("GUI_/panelEndgame/Card/titleWin"));
  EXPECT_FALSE(Shown("GUI_/panelEndgame/Card/Normal/btnNext"));
  EXPECT_FALSE(Shown("GUI_/panelEndgame/Card/Normal/Rewards")) << "no coins on a loss";
  EXPECT_FALSE(Shown("GUI_/panelEndgame/Card/Normal/doubleC"));
  EXPECT_EQ(Time::timeScale(), 0.f);
  const int fail = LogIndex("adName is level_fail", from);
  ASSERT_GE(fail, 0);
  const int owed = LogIndex("adName is dj_mfzs", from);
  if (c.videoOwed) {
    ASSERT_GE(owed, 0);
    EXPECT_LT(owed, fail) << "the owed booster video comes first";
  } else {
    EXPECT_EQ(owed, -1);
  }
  EXPECT_FALSE(session().ui.isPlayAD);
  EXPECT_EQ(Pref("Classic1"), 4) << "a loss stores no stars";
}

INSTANTIATE_TEST_SUITE_P(Offers, LoseFlow,
                         ::testing::Values(LoseCase{"plain", false, false}, LoseCase{"revive_ready", true, false},
                                           LoseCase{"booster_video_owed", false, true}, LoseCase{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A win's stars: as many lit as the level now has, and only the ones just earned pop in.
struct StarsCase {
  const char* what;
  int before;  // the level's key before the battle (4: open, never won)
  bool booster;
  int lit, popping;
};

class WinStars : public LevelFlowTest, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(WinStars, LightTheLevelsStarsAndPopTheNewOnes) {
  const StarsCase& c = GetParam();
  PlayerPrefs::SetInt("Classic1", c.before);
  Open(1);
  HoldEnemies();
  StartBattle();
  if (c.booster) {
    ASSERT_TRUE(Click("GUI_/Canvas/btnPause"));
    ASSERT_TRUE(Click("GUI_/panelPause/Card/Boosters/SlotKill/AKill_BT"));
  } else {
    EnemiesManager::Instance->deleteAllEnemy();
  }
  // The panel's first frame: the pops have begun, none has ended.
  for (int i = 0; i < 300 && !Shown("GUI_/panelEndgame/Card/titleWin"); ++i) Frames(1);
  ASSERT_TRUE(Shown("GUI_/panelEndgame/Card/titleWin"));
  int lit = 0, popping = 0;
  for (int k = 0; k < 3; ++k) {
    const std::string star = "GUI_/panelEndgame/Card/Normal/Stars/Slot" + std::to_string(k) + "/Lit";
    if (!Shown(star)) continue;
    ++lit;
    if (GameObject::Find(star)->GetComponent<StarPop>()->playing()) ++popping;
  }
  EXPECT_EQ(lit, c.lit);
  EXPECT_EQ(popping, c.popping);
  RunFor(2.f);
  for (int k = 0; k < c.lit; ++k) {
    const auto* t =
        GameObject::Find("GUI_/panelEndgame/Card/Normal/Stars/Slot" + std::to_string(k) + "/Lit")->transform();
    EXPECT_NEAR(t->localScale().x, 1, 1e-4) << "star " << k << " settles at its size";
  }
}

INSTANTIATE_TEST_SUITE_P(Stars, WinStars,
                         ::testing::Values(StarsCase{"first_win_every_mission", 4, false, 3, 3},
                                           StarsCase{"one_more_than_before", 2, false, 3, 1},
                                           StarsCase{"booster_after_three", 3, true, 3, 0},
                                           StarsCase{"booster_first_win", 4, true, 2, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

// The end card closes up around the rows it hides (the double-coins offer without a video, the
// coins after a loss): the shown rows lie evenly under the title, the Replay row last, then the
// buttons, with no empty band anywhere, and the card holds them all.
struct EndCardCase {
  const char* what;
  bool offerReady, win;
  size_t rows;
};

class EndCard : public LevelFlowTest, public ::testing::WithParamInterface<EndCardCase> {};

TEST_P(EndCard, LeavesNoGapWhereAHiddenRowWouldBe) {
  const EndCardCase& c = GetParam();
  Open(1);
  HoldEnemies();
  StartBattle();
  session().ui.isReadyDouble = c.offerReady;
  if (c.win) {
    WinNow();
  } else {
    PlayerMovement::Instance->healthPlayer->death();
    RunFor(1.2f);
  }
  const std::string card = "GUI_/panelEndgame/Card";
  auto rectOf = [](const std::string& path) {
    return GameObject::Find(path)->GetComponent<RectTransform>()->screenRect();
  };
  std::vector<Rect> stack;
  for (const char* row : {"/Normal/Stars", "/Normal/Missions", "/Normal/Rewards", "/Normal/doubleC", "/Replay"})
    if (Shown(card + row)) stack.push_back(rectOf(card + row));
  ASSERT_EQ(stack.size(), c.rows);
  stack.push_back(rectOf(card + "/Normal/btnRestart"));
  std::vector<float> gaps;
  for (size_t i = 0; i + 1 < stack.size(); ++i)
    gaps.push_back(std::abs(stack[i + 1].center().y - stack[i].center().y) -
                   (stack[i].height + stack[i + 1].height) / 2);
  for (size_t i = 0; i + 1 < gaps.size(); ++i) {
    EXPECT_GT(gaps[i], 0) << "row " << i << " overlaps the next";
    EXPECT_NEAR(gaps[i], gaps[0], 1) << "row " << i << ": rows lie evenly";
  }
  EXPECT_GT(gaps.back(), 0) << "the Replay row overlaps the buttons";
  EXPECT_LT(gaps.back(), 3 * gaps[0]) << "no empty band above the buttons";
  const Rect box = rectOf(card), title = rectOf(card + (c.win ? "/titleWin" : "/titleLose"));
  EXPECT_GT(std::abs(stack.front().center().y - title.center().y), (stack.front().height + title.height) / 2)
      << "the first row clears the title";
  for (const Rect& r : stack)
    EXPECT_TRUE(box.yMin() <= r.yMin() && r.yMax() <= box.yMax()) << "the card holds every row";
  EXPECT_TRUE(box.yMin() >= -0.5f && box.yMax() <= static_cast<float>(Screen::height()) + 0.5f)
      << "the card fits the screen: " << box.yMin() << " .. " << box.yMax();
  EXPECT_LT(std::min(stack.back().yMin() - box.yMin(), box.yMax() - stack.back().yMax()), 3 * gaps[0])
      << "the card ends close under the buttons";
  // The bottom buttons shown (NEXT only on a win) sit as a row centred on the card.
  float left = box.xMax(), right = box.xMin();
  for (const char* b : {"/Normal/btnList", "/Normal/btnRestart", "/Normal/btnNext"})
    if (Shown(card + b))
      left = std::min(left, rectOf(card + b).xMin()), right = std::max(right, rectOf(card + b).xMax());
  EXPECT_NEAR((left + right) / 2, box.center().x, 1) << "the buttons are centred";
}

INSTANTIATE_TEST_SUITE_P(Faces, EndCard,
                         ::testing::Values(EndCardCase{"win_with_offer", true, true, 5},
                                           EndCardCase{"win_without_offer", false, true, 4},
                                           EndCardCase{"loss", true, false, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelFlowTest, TheReviveVideoBringsThePlayerBackAndTheBattleCanStillBeWon) {
  Open(1);
  HoldEnemies();
  StartBattle();
  session().ui.isResur = true;
  HealthScript* player = PlayerMovement::Instance->healthPlayer;
  player->changeHealth(player->health);
  ASSERT_TRUE(session().battle.lose);
  RunFor(1.2f);
  ASSERT_TRUE(Shown("GUI_/panelEndgame/Image"));
  ASSERT_TRUE(Resur::instance);
  Resur::instance->Resu();  // what the revive video's success calls
  EXPECT_FALSE(session().battle.lose);
  EXPECT_FALSE(session().battle.pause);
  EXPECT_FALSE(player->deathed);
  EXPECT_EQ(player->dame, 0);
  EXPECT_TRUE(session().battle.boosterStengh) << "a revived player fights on stronger";
  EXPECT_FALSE(Shown("GUI_/panelEndgame"));
  EXPECT_TRUE(Shown("GUI_/Canvas/GUIPlay"));
  EXPECT_EQ(Time::timeScale(), SlowMotionScript::Instance->timeScale);
  WinNow();
  EXPECT_TRUE(Shown("GUI_/panelEndgame/Card/titleWin"));
  EXPECT_TRUE(Shown("GUI_/panelEndgame/Card/Normal/Rewards")) << "the coins hidden by the loss are back for the win";
  EXPECT_GE(Pref("Classic1"), 1);
}

TEST_F(LevelFlowTest, TheJoystickSideSwitchStoresItsChoiceAndSwapsTheLayouts) {
  Open(1);
  HoldEnemies();
  StartBattle();
  EXPECT_TRUE(Shown("GUI_/Canvas/GUIPlay/JoyLeft")) << "a stored 0 (or none) is the left layout";
  EXPECT_FALSE(Shown("GUI_/Canvas/GUIPlay/JoyRight"));
  ASSERT_TRUE(Click("GUI_/Canvas/btnPause"));
  ASSERT_TRUE(Click("GUI_/panelPause/Card/JoySide/btnJoyLeft"));
  EXPECT_EQ(Pref(keys::JoyLeft), 1);
  EXPECT_TRUE(Shown("GUI_/panelPause/Card/JoySide/btnJoyRight"));
  EXPECT_FALSE(Shown("GUI_/panelPause/Card/JoySide/btnJoyLeft"));
  ASSERT_TRUE(Click("GUI_/panelPause/Card/btnResume"));
  EXPECT_TRUE(Shown("GUI_/Canvas/GUIPlay/JoyRight"));
  EXPECT_FALSE(Shown("GUI_/Canvas/GUIPlay/JoyLeft"));
}

}  // namespace
}  // namespace game
