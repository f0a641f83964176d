// The two-player modes: the arena's pause and end panels through the level flow, and the
// menu's two-player panels with the music stopped before an arena loads.
#include "game/flow/solo_mode_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/battle_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/flow/end_game_script.h"
#include "game/flow/gui_manager.h"
#include "game/show/music_manager.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

// Builds small scenes by hand, calls the button handlers directly and checks which panels are
// active, the time scale and the scene that was loaded. The arena tests go in through GUIManager
// (click_Pause, OnCompleted, OnLose) and read the result off SoloModeManager's panels, so they
// cover the hand-over between the two. The menu tests call Multiplayer's handlers and step the
// clock across its wait before the load. The managers are reached through static Instance handles,
// which outlive a test, so each fixture clears its own before the base TearDown.
class SoloModeTest : public testing::BattleTest {
 protected:
  void TearDown() override {
    SoloModeManager::Instance = nullptr;
    GUIManager::Instance = nullptr;
    // A test that ends while paused would otherwise hand a time scale of 0 to the next one.
    Time::SetTimeScale(1);
    BattleTest::TearDown();
  }

  // The two-player level flow with its single-player pause panel, and the two-player panels.
  void MakeArena() {
    GameObject* flowGo = world->CreateGameObject("GUI_");
    // The scope stays open until the helper returns, so guiMan and the panels are wired before a
    // test steps its first frame.
    World::ConstructionScope scope(*world);
    flow = flowGo->AddComponent<GUIManager>();
    // With this flag set, pause and the end of a battle are expected to open the solo manager's
    // panels, even though pauseGameScript is wired as well.
    flow->TwoPlayerSolo = true;
    GameObject* pauseGo = world->CreateGameObject("panelPause", flowGo->transform());
    flow->pauseGameScript = pauseGo->AddComponent<PauseGameScript>();
    GameObject* soloGo = world->CreateGameObject("GUI_TwoPlayer");
    solo = soloGo->AddComponent<SoloModeManager>();
    solo->guiMan = flow;
    solo->SoloModePauseGame = world->CreateGameObject("SoloModePauseGame", soloGo->transform());
    // Hidden by hand, while the end panel below is left as created, so that the start test can see
    // the manager hide it.
    solo->SoloModePauseGame->SetActive(false);
    solo->SoloModeEndgame = world->CreateGameObject("SoloModeEndgame", soloGo->transform());
    solo->txtTitle = solo->SoloModeEndgame->AddComponent<Text>();
  }

  GUIManager* flow = nullptr;
  SoloModeManager* solo = nullptr;
};

TEST_F(SoloModeTest, StartHidesTheEndPanelAndRegistersOnce) {
  MakeArena();
  Frames(1);
  EXPECT_FALSE(solo->SoloModeEndgame->activeSelf());
  EXPECT_EQ(SoloModeManager::Instance.get(), solo);
  // The second manager gets a frame of its own to start while the first is still live; Instance
  // must keep pointing at the first.
  auto* second = world->CreateGameObject("another")->AddComponent<SoloModeManager>();
  Frames(1);
  EXPECT_EQ(SoloModeManager::Instance.get(), solo) << "a live one stays the shared instance";
  (void)second;
}

TEST_F(SoloModeTest, PauseOpensTheTwoPlayerPanelAndResumeRestoresTime) {
  MakeArena();
  RunFor(6);  // past the opening
  flow->offReady();
  // Time must be running here, or the later checks for 0 and then 1 would say nothing about pause
  // and resume.
  ASSERT_EQ(Time::timeScale(), 1);
  flow->click_Pause();
  EXPECT_TRUE(solo->SoloModePauseGame->activeSelf());
  EXPECT_FALSE(flow->pauseGameScript->gameObject()->activeSelf()) << "not the single-player panel";
  EXPECT_EQ(Time::timeScale(), 0);
  solo->click_Resume();
  EXPECT_FALSE(solo->SoloModePauseGame->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  // Resume has two things to undo: the time scale and the session's pause flag.
  EXPECT_FALSE(session().battle.pause);
}

struct EndCase {
  const char* name;
  bool playerTaggedWon;
  const char* title;
};

class EndPanel : public SoloModeTest, public ::testing::WithParamInterface<EndCase> {};

// Calls the flow's outcome directly, with no fight. The second before it lets the manager's start
// step hide the end panel, so a panel active afterwards was opened by the call, and at once, since
// no frame runs in between.
TEST_P(EndPanel, TitleNamesTheWinner) {
  const EndCase& c = GetParam();
  MakeArena();
  RunFor(1);
  if (c.playerTaggedWon) flow->OnCompleted();
  else flow->OnLose();
  EXPECT_TRUE(solo->SoloModeEndgame->activeSelf());
  EXPECT_EQ(solo->txtTitle->text, c.title);
  EXPECT_FALSE(flow->endGameScript) << "no single-player end panel in this arena";
}

// The fighter tagged Player is player 2 in the titles: OnCompleted, its win, gives "player 2 win
// !", and OnLose, its death, gives "player 1 win !".
INSTANTIATE_TEST_SUITE_P(ByWinner, EndPanel,
                         ::testing::Values(EndCase{"player_tagged_fighter_won", true, "player 2 win !"},
                                           EndCase{"player_tagged_fighter_died", false, "player 1 win !"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the menu's two-player panels ----

class MultiplayerTest : public testing::BattleTest {
 protected:
  void TearDown() override {
    Multiplayer::Instance = nullptr;
    MusicManager::Instance = nullptr;
    BattleTest::TearDown();
  }
  // Leaves the three panels as created, without hiding them, so finding them closed after the
  // first frame shows that Multiplayer closed them.
  Multiplayer* MakeMenu() {
    GameObject* go = world->CreateGameObject("Multiplayer");
    World::ConstructionScope scope(*world);
    auto* m = go->AddComponent<Multiplayer>();
    m->GUIMultiplayer = world->CreateGameObject("GUIMultiplayer");
    m->GUIVersus = world->CreateGameObject("GUIVersus");
    m->panelBlock = world->CreateGameObject("panelBlock");
    return m;
  }
};

TEST_F(MultiplayerTest, PanelsStartClosedAndOpenAndCloseOnTheirButtons) {
  Multiplayer* m = MakeMenu();
  Frames(1);
  EXPECT_EQ(Multiplayer::Instance.get(), m);
  for (auto* panel : {m->GUIMultiplayer.get(), m->GUIVersus.get(), m->panelBlock.get()})
    EXPECT_FALSE(panel->activeSelf());
  m->clickMultiplayer();
  EXPECT_TRUE(m->GUIMultiplayer->activeSelf());
  m->clickVersus();
  EXPECT_TRUE(m->GUIVersus->activeSelf());
  m->back_versus();
  EXPECT_FALSE(m->GUIVersus->activeSelf());
  m->back_multiplayer();
  EXPECT_FALSE(m->GUIMultiplayer->activeSelf());
}

// The menu music stops when the choice is made, before the wait; the arena loads 0.5 s of
// real time later, once, however often the button is pressed.
TEST_F(MultiplayerTest, ChoosingAnArenaStopsTheMusicThenLoadsIt) {
  Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
  // The loader returns an error text, so an empty string means the layers were read.
  ASSERT_EQ(Physics2D::LoadLayerSettings(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/settings/layers.json"), "");
  GameObject* musicGo = world->CreateGameObject("MusicManager");
  auto* music = musicGo->AddComponent<MusicManager>();
  music->admusicBG = musicGo->AddComponent<AudioSource>();
  // 22050 * 60 samples at 22050 per second last 60 s, and the clip loops, so it cannot run out
  // during the test: if it is not playing, something stopped it.
  music->admusicBG->clip = AudioClip::Create("menu", 22050 * 60, 1, 22050);  // a minute
  music->admusicBG->loop = true;
  music->admusicBG->Play();
  ASSERT_TRUE(music->admusicBG->isPlaying());
  Multiplayer* m = MakeMenu();
  Frames(1);
  int loads = 0;
  std::string loaded;
  // Counts the loads as well as keeping the name, so a second load caused by the second tap would
  // show up.
  SceneManager::AddSceneLoadedListener([&](const Scene& s) {
    ++loads;
    loaded = s.name;
  });
  m->click_Boxer();
  // Names a different arena from the first tap, so the loaded name also tells which of the two
  // choices was kept.
  m->click_classic();  // a second tap while the first waits
  EXPECT_TRUE(m->panelBlock->activeSelf());
  EXPECT_FALSE(music->admusicBG->isPlaying()) << "stopped before the wait";
  // 0.4 s falls short of the 0.5 s wait; the next 0.2 s brings the total to 0.6 s and past it.
  RunFor(0.4f);
  EXPECT_EQ(loads, 0);
  RunFor(0.2f);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(loaded, "2PlayerBoxer");
}

TEST_F(MultiplayerTest, LoadsWithoutAMusicPlayer) {
  Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
  ASSERT_EQ(Physics2D::LoadLayerSettings(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/settings/layers.json"), "");
  // No MusicManager is made in this test, so the choice has no music to stop and must still go on
  // to the load.
  Multiplayer* m = MakeMenu();
  Frames(1);
  m->click_classic();
  RunFor(0.6f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "2 Player");
  EXPECT_TRUE(GameObject::Find("GUI_TwoPlayer")) << "the arena's two-player panels";
}

}  // namespace
}  // namespace game
