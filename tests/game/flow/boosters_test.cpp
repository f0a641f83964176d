// Boosters: spending them from the pause panel's buttons, buying them in the shop, and the
// slots that give up their video offer.
#include <gtest/gtest.h>

#include "../support/battle_fixture.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/fight/player_movement.h"
#include "game/flow/booster_manager.h"
#include "game/flow/booster_shop.h"
#include "game/flow/end_game_script.h"
#include "game/flow/enemies_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;
using testing::RecordingFlow;

// The level flow without its opening (the battle is already running).
class ResumingFlow : public RecordingFlow {
 public:
  void Start() override {}
};

// Tests that call MakeBattle get the pointers below filled in; without that call they stay null or
// empty, as in the HideBT test. The objects belong to the world, and the fixture only refers to
// them.
class BoosterTest : public testing::BattleTest {
 protected:
  // Three tagged buttons, a pause panel with covers, a roster of `enemies`, a player.
  BoosterManager* MakeBattle(int health, int strength, int kill, int enemyCount = 2) {
    // The counts are stored before any component is made, so whatever reads them while waking or
    // starting finds these values.
    PlayerPrefs::SetInt(keys::BoosterHealth, health);
    PlayerPrefs::SetInt(keys::BoosterStrength, strength);
    PlayerPrefs::SetInt(keys::BoosterKill, kill);
    for (int i = 0; i < enemyCount; ++i) enemies.push_back(MakeFighter("enemy" + std::to_string(i), "Enemy", 3));
    player = MakeFighter("player", "Player", 10);
    player->gameObject()->AddComponent<PlayerMovement>();
    flow = world->CreateGameObject("flow")->AddComponent<ResumingFlow>();
    GUIManager::Instance = flow;
    // The scope lasts until the function returns, so the roster, panel, slots and manager are
    // built together as parts of one scene. The fighters and the flow come before it.
    World::ConstructionScope scope(*world);
    world->CreateGameObject("roster")->AddComponent<EnemiesManager>();
    GameObject* panel = world->CreateGameObject("pause");
    pause = panel->AddComponent<PauseGameScript>();
    // This order fixes the index used throughout: 0 is health, 1 strength and 2 kill, for buttons,
    // covers and ActiveBooster alike.
    const char* tags[3] = {"bthealth", "btste", "btkill"};
    for (int i = 0; i < 3; ++i) {
      GameObject* b = world->CreateGameObject(std::string("slot") + tags[i], panel->transform());
      b->tag = tags[i];
      b->SetActive(false);  // wakes with its fields set, as a loaded scene does
      auto* s = b->AddComponent<BoosterScript>();
      s->btn = b->AddComponent<Button>();
      s->txtInfo = world->CreateGameObject("count", b->transform())->AddComponent<Text>();
      s->index = i;
      b->SetActive(true);
      buttons[i] = s;
      // One cover is added per pass, so blockItem[i] belongs to buttons[i].
      pause->blockItem.emplace_back(world->CreateGameObject("cover", panel->transform()));
    }
    // Made last, when the three tagged slots already exist.
    return world->CreateGameObject("boosters")->AddComponent<BoosterManager>();
  }

  // The pause panel hides itself on its first frame; the level flow shows it on pause.
  void Press(int i) {
    // The buttons are children of the panel and inactive along with it, so it has to be shown
    // before the click.
    pause->gameObject()->SetActive(true);
    buttons[i]->btn->OnPointerClick();
  }

  std::vector<HealthScript*> enemies;
  HealthScript* player = nullptr;
  ResumingFlow* flow = nullptr;
  PauseGameScript* pause = nullptr;
  BoosterScript* buttons[3] = {};
};

// Strength has one to spend and kill has none, so one battle shows a usable slot beside an empty
// one. The press takes strength from 1 to 0, and its button must then look like that of the empty
// kind.
TEST_F(BoosterTest, ASingleBoosterCanBeSpentAndItsButtonThenShowsZeroAndIsOff) {
  MakeBattle(1, 1, 0);
  Frames(2);
  EXPECT_EQ(buttons[1]->txtInfo->text, "1");
  EXPECT_TRUE(buttons[1]->btn->interactable);
  EXPECT_FALSE(buttons[2]->btn->interactable) << "none owned";
  EXPECT_FALSE(pause->blockItem[1]->activeSelf());
  EXPECT_TRUE(pause->blockItem[2]->activeSelf()) << "the empty slot is covered";
  Press(1);
  EXPECT_EQ(buttons[1]->txtInfo->text, "0");
  EXPECT_FALSE(buttons[1]->btn->interactable);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BoosterStrength), 0);
  EXPECT_TRUE(session().battle.boosterStengh);
  EXPECT_TRUE(session().usedSkill);
  EXPECT_FALSE(session().battle.pause) << "spending resumes the battle";
  EXPECT_TRUE(log.Contains("第二级点击index:1boosterman:boosters"));
}

TEST_F(BoosterTest, TheHealthBoosterHealsOncePerBattle) {
  BoosterManager* boosters = MakeBattle(3, 0, 0);
  Frames(2);
  player->changeHealth(6);
  Press(0);
  EXPECT_EQ(player->dame, 0);
  EXPECT_TRUE(session().battle.useHealth);
  player->changeHealth(6);
  // The first booster resumed the battle, so the pause is set again by hand; a refused request
  // that still resumed it would show up below.
  session().battle.pause = true;  // paused again
  // Called on the manager directly, so that its own refusal is tested and not the state of the
  // button.
  boosters->ActiveBooster(0);
  EXPECT_EQ(player->dame, 6) << "the second one does nothing";
  EXPECT_TRUE(session().battle.pause) << "and the battle stays paused";
  // Of three, only the first was spent: 3 - 1 = 2. The refused one is not charged.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BoosterHealth), 2);
}

TEST_F(BoosterTest, TwoKillBoostersEachKillTheEnemiesAliveHalfASecondOfRealTimeLater) {
  MakeBattle(0, 0, 2, 1);
  Frames(2);
  Time::SetTimeScale(0);  // as paused
  Press(2);
  // Set to 0 again because spending resumes the battle and may bring the time scale back. With the
  // scale at 0, only a delay counted in real time can run out.
  Time::SetTimeScale(0);
  // The two runs straddle the half second: nothing has died at 0.4 s, and the enemy is dead by
  // 0.55 s.
  RunFor(0.4f);
  EXPECT_FALSE(enemies[0]->deathed);
  RunFor(0.15f);
  EXPECT_TRUE(enemies[0]->deathed) << "real time, even at time scale 0";
  // A late arrival is killed by the second booster.
  HealthScript* late = MakeFighter("late", "Enemy", 3);
  Frames(1);
  // Unlike the health booster, this one may be used again in the same battle, and it reaches an
  // enemy that was not there for the first.
  Press(2);
  RunFor(0.55f);
  EXPECT_TRUE(late->deathed);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BoosterKill), 0);
  EXPECT_FALSE(buttons[2]->btn->interactable);
}

TEST_F(BoosterTest, RequestsThatCannotBeMetChangeNothing) {
  BoosterManager* boosters = MakeBattle(0, 1, 1);
  Frames(2);
  session().battle.pause = true;
  // Index 0 is a real slot with nothing owned, while -1, 3 and 99 lie outside the three slots.
  // Each must be turned down before anything is spent or the battle resumes.
  for (int bad : {0, -1, 3, 99}) boosters->ActiveBooster(bad);
  EXPECT_TRUE(session().battle.pause);
  EXPECT_FALSE(session().usedSkill);
  EXPECT_EQ(boosters->values[1], 1);
  EXPECT_EQ(boosters->values[2], 1);
}

class ShopTest : public testing::BattleTest {
 protected:
  // Builds a shop with a single item that sells the kill booster. The balance and the owned count
  // are stored first, and the construction scope lets the fields be filled in after AddComponent,
  // as in a loaded scene.
  Item_Booster* MakeShop(int coins, int price, int owned) {
    PlayerPrefs::SetInt(keys::Coin, coins);
    PlayerPrefs::SetInt(keys::BoosterKill, owned);
    World::ConstructionScope scope(*world);
    GameObject* panel = world->CreateGameObject("shop");
    shop = panel->AddComponent<Booster_Item>();
    shop->txtCoin = world->CreateGameObject("coins", panel->transform())->AddComponent<Text>();
    GameObject* banner = world->CreateGameObject("banner", panel->transform());
    shop->eventbuy = banner->AddComponent<EventAnimBuyCompleted>();
    shop->eventbuy->txtTitle = world->CreateGameObject("title", banner->transform())->AddComponent<Text>();
    GameObject* go = world->CreateGameObject("item", panel->transform());
    auto* item = go->AddComponent<Item_Booster>();
    // The key names the stored count that a purchase raises, while keyUI is only the wording, as
    // in the banner's "Kill all +1".
    item->key_Booster = keys::BoosterKill;
    item->keyUI = "Kill all";
    item->price = price;
    item->txtValue = world->CreateGameObject("value", go->transform())->AddComponent<Text>();
    item->btnBuy = world->CreateGameObject("buy", go->transform())->AddComponent<Button>();
    item->coinbz = world->CreateGameObject("short", go->transform());
    // Hidden from the start, so that seeing it later proves the failed purchase showed it.
    item->coinbz->SetActive(false);
    return item;
  }
  Booster_Item* shop = nullptr;
};

TEST_F(ShopTest, ABalanceEqualToThePriceBuysAndLeavesNothing) {
  // The boundary case: 150 - 150 leaves 0 coins, and the owned count goes from 1 to 2. A check
  // that asked for more coins than the price would refuse it.
  Item_Booster* item = MakeShop(150, 150, 1);
  Frames(2);
  EXPECT_EQ(shop->txtCoin->text, "150");
  EXPECT_EQ(item->txtValue->text, "X 1");
  // Read after the opening frames, so that saves made while the shop starts are not counted
  // against the purchase.
  const int saves = PlayerPrefs::saveCount();
  item->btnBuy->OnPointerClick();
  EXPECT_EQ(PlayerPrefs::saveCount(), saves + 1) << "the price and the booster in one save";
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BoosterKill), 2);
  EXPECT_EQ(item->txtValue->text, "X 2");
  EXPECT_EQ(shop->txtCoin->text, "0");
  EXPECT_TRUE(shop->eventbuy->gameObject()->activeSelf());
  EXPECT_EQ(shop->eventbuy->txtTitle->text, "Kill all +1");
}

TEST_F(ShopTest, TooFewCoinsShowTheShortIndicatorForHalfASecondOfGameTime) {
  // One coin short, the nearest balance that must be refused; neither the coins nor the owned
  // count may change.
  Item_Booster* item = MakeShop(149, 150, 1);
  Frames(2);
  item->btnBuy->OnPointerClick();
  EXPECT_TRUE(log.Contains("Khong du tien"));
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 149);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BoosterKill), 1);
  EXPECT_TRUE(item->coinbz->activeSelf());
  // A timer in real time would have hidden the indicator within the first 0.9 s. In game time the
  // two runs add up to 1.1 s at half speed, or 0.55 s, just past the half second.
  Time::SetTimeScale(0.5f);  // game time: half as fast
  RunFor(0.9f);
  EXPECT_TRUE(item->coinbz->activeSelf()) << "0.45 s of game time so far";
  RunFor(0.2f);
  EXPECT_FALSE(item->coinbz->activeSelf());
  // Put back to normal speed so the slower scale does not outlast the test.
  Time::SetTimeScale(1);
}

TEST_F(BoosterTest, HideBTSwapsOnlyTheEmptyKindsForTheirSpentLook) {
  PlayerPrefs::SetInt(keys::BoosterHealth, 0);
  PlayerPrefs::SetInt(keys::BoosterStrength, 1);
  PlayerPrefs::SetInt(keys::BoosterKill, 0);
  auto* hide = world->CreateGameObject("hide")->AddComponent<HideBT>();
  // Listed kind by kind, three objects each, so i / 3 gives the kind and i % 3 the object within
  // it.
  Handle<GameObject>* all[9] = {&hide->Heal_BJ,   &hide->Heal_BT,  &hide->Heal_Watch, &hide->Str_BJ,     &hide->Str_BT,
                                &hide->Str_Watch, &hide->AKill_BJ, &hide->AKill_BT,   &hide->AKill_Watch};
  for (int i = 0; i < 9; ++i) {
    *all[i] = world->CreateGameObject("o" + std::to_string(i));
    (*all[i])->SetActive(i % 3 != 0);  // BJ hidden, BT and Watch shown
  }
  // Called only once all nine handles are filled and their starting visibility is set.
  HideBT::instance->Hide();
  std::vector<bool> shown;
  for (auto* h : all) shown.push_back((*h)->activeSelf());
  // Health and kill are at 0, so their threes turn from false, true, true to true, false, false.
  // Strength has 1 and keeps false, true, true. The extra parentheses stop the macro from
  // splitting the list at its commas.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true, true, true, false, false}));
}

}  // namespace
}  // namespace game
