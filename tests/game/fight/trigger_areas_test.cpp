// The real fighter prefabs' trigger areas (the big circle on the torso that the other side's
// limbs and weapons swing at) pair only with the other side: a side's own limbs and areas
// never touch them, so the physics builds no contact nobody could act on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../support/battle_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/resources.h"
#include "game/fight/swap_color_on_hit.h"

namespace game {
namespace {

using namespace engine;

// On an area's object: every collider that entered it, by the fighter it belongs to.
class AreaLog : public Component {
 public:
  std::set<std::string> fighters;
  void OnTriggerEnter2D(Collider2D* other) override {
    Transform* t = other->transform();
    while (t->parent()) t = t->parent();
    fighters.insert(t->gameObject()->name);
  }
};

class TriggerAreasTest : public testing::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_EQ(UseShippedAssets(), "");
  }
  AreaLog* Spawn(const char* prefab, const char* name, float x) {
    GameObject* p = Resources::LoadPrefab(prefab);
    EXPECT_NE(p, nullptr) << prefab;
    if (!p) return nullptr;
    GameObject* f = Instantiate(p, Vector3{x, 0});
    f->name = name;
    Transform* area = f->transform()->Find("2Quad_NECT (2)_1_top/SlowTrigger");
    EXPECT_NE(area, nullptr) << prefab;
    return area ? area->gameObject()->AddComponent<AreaLog>() : nullptr;
  }
};

TEST_F(TriggerAreasTest, ASidesAreaIsTouchedByTheOtherSideOnly) {
  // Three fighters within each other's areas (4.5 m): the player between two enemies.
  AreaLog* player = Spawn("FighterPlayer", "P", 0);
  AreaLog* left = Spawn("FighterEnemy", "L", -3);
  AreaLog* right = Spawn("FighterEnemy", "R", 3);
  ASSERT_TRUE(player && left && right);
  Frames(10);
  EXPECT_EQ(player->fighters, (std::set<std::string>{"L", "R"}));
  EXPECT_EQ(left->fighters, std::set<std::string>{"P"});
  EXPECT_EQ(right->fighters, std::set<std::string>{"P"});
}

}  // namespace
}  // namespace game
