// The mission judge: which missions a battle meets, the stars a level keeps, the coins paid,
// and the two mission displays.
#include <gtest/gtest.h>

#include "../support/battle_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/fight/player_movement.h"
#include "game/flow/booster_manager.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/gui_screen_space.h"
#include "game/flow/mission_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

// Judges made-up battles without a menu or a real fight: the tests build a player, an enemy roster
// and a mission manager, set the health, boosters and result by hand, and call the judge. Earlier
// results are written to the preferences before the manager is built, because it shows them from
// its first frame. Afterwards the tests read the stored stars, the coins and the texts. The
// session is shared between tests, so the fixture clears its campaign before and after each one.
class MissionTest : public testing::BattleTest {
 protected:
  // Every test starts with 100 coins, so expected sums read as 100 plus the payment. The wallet is
  // asked for its coins only after that number is stored.
  void SetUp() override {
    BattleTest::SetUp();
    session().campaign = {};
    session().usedSkill = false;
    PlayerPrefs::SetInt(keys::Coin, 100);
    session().wallet.GetCoin();
  }
  void TearDown() override {
    session().campaign = {};
    BattleTest::TearDown();
  }

  // The judge of Classic 1 with its third mission, a player of health 10, a roster and a HUD.
  MissionManager* MakeJudge(MISSION third = MISSION::HEALTH_LEFT, float number = 30) {
    player = MakeFighter("player", "Player", 10);
    player->gameObject()->AddComponent<PlayerMovement>();
    world->CreateGameObject("roster")->AddComponent<EnemiesManager>();
    hud = world->CreateGameObject("hud")->AddComponent<GUIScreenSpace>();
    GameObject* go = world->CreateGameObject("missions");
    MissionManager* m;
    {
      // The scope covers both adding the manager and filling its fields, so the first frame below
      // runs with the third mission, its limit and the text targets in place.
      World::ConstructionScope scope(*world);
      m = go->AddComponent<MissionManager>();
      m->missC = third;
      // The same number is a percentage for HEALTH_LEFT and a count of seconds for any other third
      // mission.
      if (third == MISSION::HEALTH_LEFT) m->rate_health_left = number;
      else m->completeInSeconds = number;
      m->starNum = world->CreateGameObject("starNum")->AddComponent<Text>();
      m->JC = world->CreateGameObject("JC")->AddComponent<Text>();
      m->bonusLine = world->CreateGameObject("bonus")->AddComponent<Text>();
    }
    Frames(1);
    return m;
  }

  // The end of a battle with this much health left (percent of 10) and boosters used or not.
  void Judge(MissionManager* m, bool win, bool booster, int healthPercent) {
    // Health is 10 and dame is the damage taken, so 80 percent means 2 damage. The division is
    // whole, so use multiples of ten: 85 would also give 2.
    player->dame = 10 - healthPercent / 10;
    session().usedSkill = booster;
    session().battle.win = win;
    // Mode and level are fixed, which is why the tests look at keys starting with Classic1.
    m->_setAllMisssion(win, "Classic", "1");
  }

  // Both are null until MakeJudge sets them. Judge needs player, so a test that builds its own
  // scene must assign it first.
  HealthScript* player = nullptr;
  GUIScreenSpace* hud = nullptr;
};

// The state before a won battle and what the judge must make of it. levelBefore and levelAfter are
// the values of the Classic1 key, coins is the gain and not the balance, and what becomes part of
// the test's name.
struct JudgementCase {
  const char* what;
  int levelBefore;
  bool aBefore, bBefore, cBefore;
  bool booster;
  int health;
  int stars, coins, levelAfter;
};

// MissionTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Judgement : public MissionTest, public ::testing::WithParamInterface<JudgementCase> {};

TEST_P(Judgement, StarsCoinsAndTheLevelKey) {
  const JudgementCase& c = GetParam();
  PlayerPrefs::SetInt("Classic1", c.levelBefore);
  // The mission keys are written only when met, so an unmet mission has no key at all, as in a
  // fresh store.
  if (c.aBefore) PlayerPrefs::SetInt("Classic1MissionA", 1);
  if (c.bBefore) PlayerPrefs::SetInt("Classic1MissionB", 1);
  if (c.cBefore) PlayerPrefs::SetInt("Classic1MissionC", 1);
  MissionManager* m = MakeJudge();
  Judge(m, true, c.booster, c.health);
  EXPECT_EQ(m->lastStars(), c.stars);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 100 + c.coins);
  EXPECT_EQ(PlayerPrefs::GetInt("Classic1"), c.levelAfter);
  EXPECT_EQ(m->starNum->text, std::to_string(c.coins));
  EXPECT_TRUE(log.Contains("STAR数量：" + std::to_string(c.stars)));
  // A mission met once stays met.
  EXPECT_EQ(PlayerPrefs::GetInt("Classic1MissionA"), 1);
  // The condition groups as (before or met now) ? 1 : 0. A booster used in this battle does not
  // take back a mission met earlier.
  EXPECT_EQ(PlayerPrefs::GetInt("Classic1MissionB"), c.bBefore || !c.booster ? 1 : 0);
  // The comparison is strict: exactly 30 percent left does not meet a limit of 30.
  EXPECT_EQ(PlayerPrefs::GetInt("Classic1MissionC"), c.cBefore || c.health > 30 ? 1 : 0);
}

// Stars count missions met now or earlier, while coins are 50 for each mission met in this battle,
// even one met before. The second row meets all three again and pays 150 although A was already
// stored. The third meets only the kill-all, so it pays 50 but keeps its three stars.
INSTANTIATE_TEST_SUITE_P(
    Rows, Judgement,
    ::testing::Values(
        JudgementCase{"first_win_with_a_booster_and_20_percent_left", 4, false, false, false, true, 20, 1, 50, 1},
        JudgementCase{"clean_win_after_a_one_star_win", 1, true, false, false, false, 80, 3, 150, 3},
        JudgementCase{"only_kill_all_on_a_three_star_level", 3, true, true, true, true, 20, 3, 50, 3},
        JudgementCase{"health_exactly_at_the_threshold_misses", 4, false, false, false, false, 30, 2, 100, 2}),
    [](const auto& info) { return std::string(info.param.what); });

// A loss is judged and counted but writes neither coins nor keys, so a win after a revival starts
// from the same store.
TEST_F(MissionTest, ALossPaysNothingAndALaterWinPaysItsMissionsOnce) {
  PlayerPrefs::SetInt("Classic1", 4);
  MissionManager* m = MakeJudge();
  Judge(m, false, false, 80);
  EXPECT_EQ(m->num, 2) << "no booster and the health left are met; the kill-all is not";
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("Classic1"), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("Classic1MissionB"));
  // Revived, the player wins: the three missions met pay once, the loss's two are not added.
  session().battle.lose = false;
  Judge(m, true, false, 80);
  // The count starts afresh with each judgement: 3, not 2 + 3.
  EXPECT_EQ(m->num, 3);
  EXPECT_EQ(m->starNum->text, "150");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 100 + 150);
  EXPECT_EQ(PlayerPrefs::GetInt("Classic1"), 3);
  m->DoubleCoin();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 100 + 150 + 150) << "the video doubles the win's coins only";
}

// The limit itself still counts, unlike the health mission, where the exact threshold misses.
TEST_F(MissionTest, TheTimeMissionIsMetAtItsLimitAndMissedJustPastIt) {
  MissionManager* m = MakeJudge(MISSION::COMPLETE_IN, 15);
  EXPECT_TRUE(m->missC_is_2);
  EXPECT_EQ(m->missCConfig.text, "Finish in15 seconds");
  // One manager judges all three times in a row. The last, 3 seconds, follows a miss, so it shows
  // that an earlier result does not stick.
  for (auto [timer, met] : {std::pair{15.0f, true}, std::pair{15.01f, false}, std::pair{3.0f, true}}) {
    SCOPED_TRACE(timer);
    hud->timer = timer;
    Judge(m, true, true, 20);
    EXPECT_EQ(m->c, met);
  }
}

// Whole numbers lose their decimals and fractions keep only the digits they need, both in the
// helper and in the mission text built from the limit.
TEST_F(MissionTest, NumbersInTheTextsAreWrittenShort) {
  EXPECT_EQ(ShortFloatText(30), "30");
  EXPECT_EQ(ShortFloatText(12.5f), "12.5");
  MissionManager* m = MakeJudge(MISSION::HEALTH_LEFT, 12.5f);
  EXPECT_EQ(m->missCConfig.text, "> 12.5% health left");
  EXPECT_EQ(m->missAConfig.text, "kill all enemies");
  EXPECT_EQ(m->missBConfig.text, "don't use any boosters");
}

TEST_F(MissionTest, DoubleCoinsPaysTheMissionCoinsOnceMore) {
  MissionManager* m = MakeJudge();
  Judge(m, true, false, 80);
  ASSERT_EQ(m->num, 3);
  // The percentage follows the missions met, three of them giving 300%; the coin line gives the
  // same win as 3 x 50 = 150 and its double.
  EXPECT_EQ(m->JC->text, "300%Addition");
  EXPECT_EQ(m->bonusLine->text, "150 \u2192 300 coins") << "what the offer says to a player";
  m->DoubleCoin();
  // The text now shows the doubled total, while the wallet gains only the second 150 on top of the
  // one already paid.
  EXPECT_EQ(m->starNum->text, "300");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 100 + 150 + 150);
}

// The displays: a tick for a mission met, a cross for one not met.
TEST_F(MissionTest, TheDisplaysShowTheTextsAndTicksOfEarlierAndNewJudgements) {
  PlayerPrefs::SetInt("Classic1MissionB", 1);
  // Builds one mission row: a text, and a status object with two images as its children. It is
  // called inside the construction scope below, so the rows are wired up before the first frame.
  auto makeEntry = [&](const char* name) {
    GameObject* row = world->CreateGameObject(name);
    auto* script = row->AddComponent<MissionScript>();
    script->txtMission = world->CreateGameObject("txt", row->transform())->AddComponent<Text>();
    auto* status = world->CreateGameObject("status", row->transform())->AddComponent<CompleteMissionScript>();
    status->checkX = world->CreateGameObject("x", status->transform())->AddComponent<Image>();
    status->checkY = world->CreateGameObject("y", status->transform())->AddComponent<Image>();
    script->completedMission = status;
    return script;
  };
  LoadInfoMission* info;
  {
    World::ConstructionScope scope(*world);
    info = world->CreateGameObject("info")->AddComponent<LoadInfoMission>();
    info->missA = makeEntry("A");
    info->missB = makeEntry("B");
    info->missC = makeEntry("C");
  }
  // The scene is put together here and not by MakeJudge, because loadInfo has to be filled while
  // the manager's scope is still open. The third mission keeps its default, which the text below
  // shows to be 30 percent health.
  player = MakeFighter("player", "Player", 10);
  player->gameObject()->AddComponent<PlayerMovement>();
  world->CreateGameObject("roster")->AddComponent<EnemiesManager>();
  GameObject* go = world->CreateGameObject("missions");
  MissionManager* m;
  {
    World::ConstructionScope scope(*world);
    m = go->AddComponent<MissionManager>();
    m->loadInfo.emplace_back(info);
  }
  Frames(1);
  // checkX is read as the tick and checkY as the cross.
  auto ticked = [](MissionScript* s) { return s->completedMission->checkX->gameObject()->activeSelf(); };
  auto crossed = [](MissionScript* s) { return s->completedMission->checkY->gameObject()->activeSelf(); };
  EXPECT_EQ(info->missA->txtMission->text, "kill all enemies");
  EXPECT_EQ(info->missC->txtMission->text, "> 30% health left");
  // Before any judgement the marks come from the stored keys: A has none and gets a cross, B was
  // stored above and gets a tick.
  EXPECT_FALSE(ticked(info->missA));
  EXPECT_TRUE(crossed(info->missA));
  EXPECT_TRUE(ticked(info->missB)) << "completed in an earlier battle";
  // A win with a booster and 80 percent health meets A and C but not B, so B loses the tick it had
  // from the earlier battle.
  Judge(m, true, true, 80);
  EXPECT_TRUE(ticked(info->missA));
  EXPECT_FALSE(ticked(info->missB)) << "after the judgement: met in this battle or not";
  EXPECT_TRUE(ticked(info->missC));
}

}  // namespace
}  // namespace game
