// The HUD's timer and endless caption, the fade, the endless end panel's best kill, and a
// revive under blows.
#include <gtest/gtest.h>

#include "../support/battle_fixture.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/end_game_script.h"
#include "game/flow/endless_mode_manager.h"
#include "game/flow/fade_script.h"
#include "game/flow/gui_screen_space.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

// The level flow's settings without its opening (which freezes time).
class QuietFlow : public GUIManager {
 public:
  void Start() override {}
};

class HudTest : public testing::BattleTest {
 protected:
  GUIScreenSpace* MakeHud(bool endless) {
    // Holds back waking until the mode, the hierarchy and the links are all in place.
    World::ConstructionScope scope(*world);
    auto* flow = world->CreateGameObject("flow")->AddComponent<QuietFlow>();
    flow->EndlessMode = endless;
    GameObject* root = world->CreateGameObject("Canvas");
    auto* hud = root->AddComponent<GUIScreenSpace>();
    GameObject* play = world->CreateGameObject("GUIPlay", root->transform());
    hud->GUIPlay = play;
    // No field of the HUD is set to this text; the HUD looks it up itself and keeps it as
    // txtTitleTime.
    world->CreateGameObject("txtTitle", play->transform())->AddComponent<Text>()->text = "TIME";
    hud->txtTime = world->CreateGameObject("txtTime", play->transform())->AddComponent<Text>();
    hud->coinBadge = world->CreateGameObject("Coins", play->transform());
    hud->txtCoin = world->CreateGameObject("txtCoin", hud->coinBadge->transform())->AddComponent<Text>();
    hud->btnPause = world->CreateGameObject("btnPause", root->transform());
    return hud;
  }
};

TEST_F(HudTest, TheTimerCountsGameTimeShowsWholeSecondsAndStopsOnPause) {
  GUIScreenSpace* hud = MakeHud(false);
  Frames(1);
  EXPECT_FALSE(hud->GUIPlay->activeSelf()) << "hidden until the countdown";
  EXPECT_FALSE(hud->btnPause->activeSelf());
  // No countdown runs in this scene, so the test lifts the pause and restores the time scale
  // itself.
  session().battle.pause = false;
  Time::SetTimeScale(1);
  // Stops close to 12.9, where cutting to whole seconds gives 12 but rounding would give 13. The
  // small margin absorbs the error of adding up frame times, and the frame limit ends the loop if
  // the timer stands still.
  for (int i = 0; i < 2000 && hud->timer < 12.9f - 1e-4f; ++i) Frames(1);
  EXPECT_NEAR(hud->timer, 12.9f, 1 / 60.f);
  EXPECT_EQ(hud->txtTime->text, " 12");
  session().battle.pause = true;
  const float at = hud->timer;
  RunFor(3);
  EXPECT_EQ(hud->timer, at) << "paused";
  EXPECT_EQ(hud->txtTime->text, " 12");
  session().battle.pause = false;
  Time::SetTimeScale(0.5f);  // slow motion slows the timer
  RunFor(0.5f);
  // Half a real second at half speed adds 0.25 s of game time.
  EXPECT_NEAR(hud->timer, at + 0.25f, 1 / 60.f);
  session().battle.win = true;
  RunFor(1);
  EXPECT_NEAR(hud->timer, at + 0.25f, 1 / 60.f) << "stopped by the win";
  // The timer stands at about 12.9 + 0.25 = 13.15 s, which is within 14 seconds but not within 13.
  EXPECT_TRUE(hud->checkCompleteInSeconds(14));
  EXPECT_FALSE(hud->checkCompleteInSeconds(13));
}

TEST_F(HudTest, TheEndlessArenaHidesTheCoinsAndCaptionsTheKillCount) {
  GUIScreenSpace* hud = MakeHud(true);
  Frames(1);
  ASSERT_TRUE(hud->txtTitleTime);
  EXPECT_EQ(hud->txtTitleTime->text, "kill :");
  EXPECT_FALSE(hud->txtCoin->gameObject()->activeSelf());
  EXPECT_FALSE(hud->coinBadge->activeSelf()) << "no empty frame left in the corner";
  hud->setTextTime(7);
  session().battle.pause = false;
  RunFor(1);
  EXPECT_EQ(hud->txtTime->text, " 7") << "the arena writes the count; the timer leaves it";
}

TEST_F(HudTest, WithoutTheLeftLayoutTheLayoutSwitchDoesNothing) {
  GUIScreenSpace* hud = MakeHud(false);
  hud->canvasJoyRight = world->CreateGameObject("right");
  Frames(1);
  // With no left layout to show, hiding the right one would leave the player without controls, so
  // the call must change nothing.
  hud->changeToLeft(true);
  EXPECT_TRUE(hud->canvasJoyRight->activeSelf());
  hud->canvasJoyLeft = world->CreateGameObject("left");
  hud->changeToLeft(true);
  EXPECT_TRUE(hud->canvasJoyLeft->activeSelf());
  EXPECT_FALSE(hud->canvasJoyRight->activeSelf());
}

TEST_F(HudTest, FadesRunOnRealTimeAtTimeScaleZeroAndEndClear) {
  FadeScript* fade;
  {
    World::ConstructionScope scope(*world);
    GameObject* go = world->CreateGameObject("Fade");
    fade = go->AddComponent<FadeScript>();
    fade->img = go->AddComponent<Image>();
    fade->blockClick = world->CreateGameObject("block", go->transform());
    // Starts hidden, so that finding it active after the first frame shows the script turned it
    // on.
    fade->blockClick->SetActive(false);
    fade->colorNormal = {0, 0, 0, 1};
  }
  Frames(1);
  EXPECT_TRUE(fade->blockClick->activeSelf()) << "shown when created";
  Time::SetTimeScale(0);
  // A fade in goes from covered to clear, so alpha begins at 255. After 0.25 s of 0.5 s it is near
  // 255 / 2, about 127, and the further 0.3 s runs past the end. Here alpha counts from 0 to 255,
  // while colorNormal uses 0 to 1.
  fade->loadIn(0.5f);
  EXPECT_EQ(fade->colorTemp.a, 255);
  RunFor(0.25f);
  EXPECT_NEAR(fade->colorTemp.a, 127, 5);
  EXPECT_TRUE(fade->blockClick->activeSelf());
  RunFor(0.3f);
  EXPECT_FALSE(fade->isLoadIn);
  EXPECT_FALSE(fade->blockClick->activeSelf());
  EXPECT_EQ(fade->colorTemp.a, 0) << "nothing of the fade is left over the battle";
  fade->loadOut(0.5f);
  RunFor(0.25f);
  EXPECT_NEAR(fade->colorTemp.a, 127, 5);
  RunFor(0.3f);
  // The last step must land exactly on 255, as a lower value would let the old scene show through.
  EXPECT_EQ(fade->colorTemp.a, 255) << "fully covered for the scene load";
  EXPECT_TRUE(fade->blockClick->activeSelf()) << "the blocker stays up after a fade-out";
}

// The endless arena's kill count without its spawning.
class CountingArena : public EndlessModeManager {
 public:
  void Awake() override {}
  void Start() override {}
};

TEST_F(HudTest, TheEndlessEndPanelKeepsTheBestKillCount) {
  auto* arena = world->CreateGameObject("arena")->AddComponent<CountingArena>();
  // The end panel takes the current kill count from this static pointer, so it must be set before
  // _onLose.
  EndlessModeManager::Instance_ = arena;
  GameObject* panel = world->CreateGameObject("panel");
  auto* end = panel->AddComponent<EndGameScript>();
  end->txtBestkill = world->CreateGameObject("best", panel->transform())->AddComponent<Text>();
  end->txtCurrentkill = world->CreateGameObject("now", panel->transform())->AddComponent<Text>();
  end->endgameNormal = world->CreateGameObject("normal", panel->transform());
  end->endLessModeGo = world->CreateGameObject("endless", panel->transform());
  end->endLessModeGo->SetActive(false);
  end->titleWin = world->CreateGameObject("win", panel->transform());
  end->titleLose = world->CreateGameObject("lose", panel->transform());
  end->titleLose->SetActive(false);
  struct Case {
    int best, count, shownBest, stored;
  };
  // A lower or equal count leaves the record alone, so 5 then 3 still shows and stores 5, while 2
  // then 7 raises both to 7. The last row covers a first run without a kill.
  for (Case c : {Case{5, 3, 5, 5}, Case{5, 5, 5, 5}, Case{2, 7, 7, 7}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.best) + " then " + std::to_string(c.count));
    PlayerPrefs::SetInt(keys::BestKill, c.best);
    arena->count = c.count;
    end->_onLose(true);
    EXPECT_EQ(end->txtBestkill->text, std::to_string(c.shownBest));
    EXPECT_EQ(end->txtCurrentkill->text, std::to_string(c.count));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::BestKill), c.stored);
    EXPECT_TRUE(end->endLessModeGo->activeSelf());
    EXPECT_FALSE(end->endgameNormal->activeSelf());
    EXPECT_TRUE(end->titleLose->activeSelf()) << "a run ends in a fall, not a victory";
    EXPECT_FALSE(end->titleWin->activeSelf());
  }
  // The arena goes away with the world, and the static pointer would outlive it.
  EndlessModeManager::Instance_ = nullptr;
}

TEST_F(HudTest, ARevivedFighterHitWhilePinnedComesBackWithItsHealthWhole) {
  HealthScript* player = MakeFighter("player", "Player", 3);
  Frames(2);
  player->changeHealth(3);
  ASSERT_TRUE(player->deathed);
  player->RevivePlayer();
  RunFor(0.6f);
  // Without this the hits below might land on a fighter that is not pinned, and the test would
  // prove nothing.
  ASSERT_TRUE(player->inRevive);
  // Five hits of 1 are more than the 3 points of health, so if they added up unseen, the fighter
  // would die on release or at the next touch.
  for (int i = 0; i < 5; ++i) {
    player->changeHealth(1);  // enemies keep striking the pinned limbs
    RunFor(1);
  }
  EXPECT_EQ(player->dame, 0) << "no damage lands while pinned";
  RunFor(1.5f);
  ASSERT_FALSE(player->inRevive);
  EXPECT_FALSE(player->deathed);
  player->changeHealth(1);
  EXPECT_FALSE(player->deathed) << "the next touch does not kill";
  // One hit of 1 out of 3 leaves two thirds, cut down to 66 percent.
  EXPECT_EQ(player->perHealthLeft(), 66);
}

}  // namespace
}  // namespace game
