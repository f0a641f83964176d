// Health bars over the fighters: one per living fighter, over its head on either side of the
// middle line, filled by the health left, never up in the HUD band; none for the dead; none when
// switched off.
#include "game/show/fighter_health_bars.h"

#include <gtest/gtest.h>

#include "../support/fighter_root.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/setup_script.h"
#include "game/state/pref_keys.h"

namespace {

using namespace engine;
using namespace game;

HealthScript* Fighter(World& w, bool player, Vector2 at, int health, int damage) {
  HealthScript* h = game::testing::MakeFighterRoot(w, player, at);
  h->health = health;
  h->dame = damage;
  return h;
}

class HealthBarsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::ResetInMemory(); }
  FighterHealthBars* Bars() {
    GameObject* go = world.CreateGameObject("HealthBars");
    World::ConstructionScope scope(world);
    return go->AddComponent<FighterHealthBars>();
  }
  World world;
};

TEST_F(HealthBarsTest, EachLivingFighterHasABarOverItsHeadFilledByTheHealthLeft) {
  HealthScript* player = Fighter(world, true, {-5, -6}, 10, 0);
  HealthScript* hurt = Fighter(world, false, {5, -6}, 8, 6);
  HealthScript* upside = Fighter(world, false, {0, 6}, 4, 1);  // on the ceiling side, head down
  HealthScript* dead = Fighter(world, false, {10, -6}, 4, 4);
  FighterHealthBars* bars = Bars();
  world.Frames(2);
  // The damage goes in once the fighters have started (their start step heals them).
  hurt->dame = 6;
  upside->dame = 1;
  dead->deathed = true;
  world.Frames(1);
  const struct {
    HealthScript* fighter;
    Vector3 at;
    float fill;
  } cases[] = {{player, {-5, -6 + FighterHealthBars::kAbove, 0}, 1.f},
               {hurt, {5, -6 + FighterHealthBars::kAbove, 0}, 0.25f},
               {upside, {0, 6 - FighterHealthBars::kAbove, 0}, 0.75f}};
  for (const auto& c : cases) {
    GameObject* bar = bars->BarOf(c.fighter);
    ASSERT_NE(bar, nullptr) << c.fighter->gameObject()->name;
    EXPECT_EQ(bar->transform()->position(), c.at);
    EXPECT_NEAR(FighterHealthBars::FillOf(bar), c.fill, 1e-4f);
  }
  EXPECT_EQ(bars->BarOf(dead), nullptr) << "no bar for the dead";
}

TEST_F(HealthBarsTest, ABarStaysUnderTheHudBandAtTheTopOfTheView) {
  Screen::SetSize(1280, 720);
  GameObject* camObject = world.CreateGameObject("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform()->SetPosition({0, -6, -10});
  camObject->AddComponent<Camera>()->orthographicSize = 10;    // the view's top at 4, the band from 1
  HealthScript* high = Fighter(world, false, {-5, -1}, 4, 0);  // its bar would stand at 2.4
  HealthScript* low = Fighter(world, false, {5, -8}, 4, 0);
  FighterHealthBars* bars = Bars();
  world.Frames(2);
  const float line = -6 + 10 * 0.7f;
  ASSERT_NE(bars->BarOf(high), nullptr);
  EXPECT_NEAR(
      bars->BarOf(high)->transform()->position().y + (FighterHealthBars::kHeight + FighterHealthBars::kEdge) / 2, line,
      1e-4f)
      << "just under the band";
  EXPECT_EQ(bars->BarOf(low)->transform()->position().y, -8 + FighterHealthBars::kAbove) << "over its head";
}

TEST_F(HealthBarsTest, SwitchedOffInOptionsNoBarIsMade) {
  PlayerPrefs::SetInt(keys::HealthBars, 0);
  HealthScript* player = Fighter(world, true, {0, -6}, 10, 0);
  FighterHealthBars* bars = Bars();
  world.Frames(2);
  EXPECT_EQ(bars->BarOf(player), nullptr);
  EXPECT_EQ(bars->transform()->childCount(), 0);
  PlayerPrefs::DeleteKey(keys::HealthBars);
  EXPECT_TRUE(FighterHealthBars::Wanted()) << "on when never set";
}

}  // namespace
