// The wardrobe: buying and wearing looks (coins, owned and worn in one save), what a damaged
// file falls back to, the look on the player's real fighter, and the two sides kept apart.
#include "game/flow/wardrobe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/battle_fixture.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"
#include "game/fight/fighter_look.h"
#include "game/fight/setup_script.h"
#include "game/state/looks.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;
using Kind = looks::Kind;
using Result = WardrobePanel::Result;

class WardrobeTest : public testing::BattleTest {
 protected:
  WardrobePanel* Panel() { return world->CreateGameObject("wardrobe")->AddComponent<WardrobePanel>(); }
  static void SetCoins(int c) {
    PlayerPrefs::SetInt(keys::Coin, c);
    session().wallet.coin = c;
  }
};

TEST_F(WardrobeTest, APurchaseIsPaidOwnedAndWornInOneSaveAndShortCoinsChangeNothing) {
  WardrobePanel* panel = Panel();
  SetCoins(1000);
  const int saves = PlayerPrefs::saveCount();
  EXPECT_EQ(panel->Choose(Kind::Colour, 3, 450, "Sky"), Result::Bought);
  EXPECT_EQ(PlayerPrefs::saveCount(), saves + 1) << "one save holds the whole purchase";
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 550);
  EXPECT_TRUE(looks::Owned(Kind::Colour, 3));
  EXPECT_EQ(looks::WornLook(8, 7).colour, 3);

  // Short of coins: nothing paid, owned, worn or saved.
  EXPECT_EQ(panel->Choose(Kind::Accessory, 6, 1500, "Cape"), Result::Short);
  EXPECT_EQ(PlayerPrefs::saveCount(), saves + 1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 550);
  EXPECT_FALSE(looks::Owned(Kind::Accessory, 6));
  EXPECT_EQ(looks::WornLook(8, 7).accessory, looks::kNone);

  // An owned look (and the free default) is worn again without paying.
  EXPECT_EQ(panel->Choose(Kind::Colour, 0, 0, "Blue"), Result::Worn);
  EXPECT_EQ(panel->Choose(Kind::Colour, 3, 450, "Sky"), Result::Worn);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 550);
  EXPECT_EQ(panel->Choose(Kind::Accessory, 2, 550, "Horns"), Result::Bought);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Coin), 0) << "the exact price is enough";
  EXPECT_EQ(panel->Choose(Kind::Accessory, looks::kNone, 0, "No accessory"), Result::Worn);
  EXPECT_EQ(looks::WornLook(8, 7).accessory, looks::kNone);
  EXPECT_TRUE(looks::Owned(Kind::Accessory, 2)) << "taking it off keeps it owned";
}

// An edited or damaged file never dresses the fighter in what it does not own or cannot draw.
TEST_F(WardrobeTest, AWornLookOutOfRangeOrNotOwnedFallsBackToTheDefault) {
  const struct {
    int colour, colourMask, accessoryStored, accessoryMask;
    looks::Choice want;
  } cases[] = {
      {0, 0, 0, 0, {0, looks::kNone}},      // a fresh file
      {5, 1 << 5, 4, 1 << 3, {5, 3}},       // owned and in range
      {5, 0, 4, 0, {0, looks::kNone}},      // worn but never bought
      {8, -1, 8, -1, {0, looks::kNone}},    // past the table, every bit set
      {-3, -1, -7, -1, {0, looks::kNone}},  // negative
      {2147483647, -1, -2147483647 - 1, -1, {0, looks::kNone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.colour) + " / " + std::to_string(c.accessoryStored));
    PlayerPrefs::SetInt(keys::LookColour, c.colour);
    PlayerPrefs::SetInt(keys::LooksColours, c.colourMask);
    PlayerPrefs::SetInt(keys::LookAccessory, c.accessoryStored);
    PlayerPrefs::SetInt(keys::LooksAccessories, c.accessoryMask);
    const looks::Choice got = looks::WornLook(8, 7);
    EXPECT_EQ(got.colour, c.want.colour);
    EXPECT_EQ(got.accessory, c.want.accessory);
  }
}

class ShippedLookTest : public WardrobeTest {
 protected:
  void SetUp() override {
    WardrobeTest::SetUp();
    ASSERT_EQ(UseShippedAssets(), "");
  }
  static Color Normal(const char* prefab) {
    GameObject* p = Resources::LoadPrefab(prefab);
    EXPECT_NE(p, nullptr) << prefab;
    const SetupScript* s = p ? p->GetComponent<SetupScript>() : nullptr;
    return s ? s->colorNormal : Color{};
  }
};

// Every colour set stays far (in 0..255 RGB) from every colour the other side wears.
TEST_F(ShippedLookTest, EveryColourSetStaysFarFromEveryOpponentColour) {
  GameObject* player = Resources::LoadPrefab("FighterPlayer");
  ASSERT_NE(player, nullptr);
  const FighterLook* look = player->GetComponent<FighterLook>();
  ASSERT_NE(look, nullptr);
  ASSERT_GE(look->colours.size(), 8u);
  EXPECT_EQ(look->colours[0], Normal("FighterPlayer")) << "the free set is the prefab's own colour";
  constexpr float kMinDistance = 110;
  for (const char* other : {"FighterEnemy", "FighterEndless", "FighterPlayer2", "FighterBoxer"}) {
    const Color o = Normal(other);
    for (size_t i = 0; i < look->colours.size(); ++i) {
      const Color c = look->colours[i];
      const float d =
          255 * std::sqrt((c.r - o.r) * (c.r - o.r) + (c.g - o.g) * (c.g - o.g) + (c.b - o.b) * (c.b - o.b));
      EXPECT_GE(d, kMinDistance) << "colour set " << i << " against " << other;
    }
  }
}

TEST_F(ShippedLookTest, ThePlayersFighterWearsTheChosenColourAndOnlyItsAccessory) {
  PlayerPrefs::SetInt(keys::LooksColours, 1 << 4);
  PlayerPrefs::SetInt(keys::LooksAccessories, 1 << 3);
  looks::Wear(Kind::Colour, 4);
  looks::Wear(Kind::Accessory, 3);
  GameObject* prefab = Resources::LoadPrefab("FighterPlayer");
  ASSERT_NE(prefab, nullptr);
  GameObject* fighter = Instantiate(prefab);
  Frames(2);
  const FighterLook* look = fighter->GetComponent<FighterLook>();
  ASSERT_NE(look, nullptr);
  ASSERT_EQ(look->accessories.size(), 7u);
  EXPECT_EQ(fighter->GetComponent<SetupScript>()->colorNormal, look->colours[4]);
  for (size_t i = 0; i < look->accessories.size(); ++i) {
    ASSERT_TRUE(look->accessories[i]) << i;
    EXPECT_EQ(look->accessories[i]->activeSelf(), i == 3) << i;
  }
  // The limbs are painted in it; the accessory keeps its own colours.
  const Transform* head = fighter->transform()->Find("HeadPlayer/Sprite");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->gameObject()->GetComponent<SpriteRenderer>()->color, look->colours[4]);
  for (const SpriteRenderer* part : look->accessories[3]->GetComponentsInChildren<SpriteRenderer>(true))
    EXPECT_EQ(part->color, Color::white()) << part->gameObject()->name;
}

}  // namespace
}  // namespace game
