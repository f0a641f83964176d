// AutoStickAttack on the game's weapons: every weapon prefab carries the trigger area that
// swings it, and a weapon swings at the side its last holder fights, even lying on the floor.
#include "game/fight/auto_stick_attack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "game/fight/stick_weapon_script.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

// The tests spawn weapon prefabs in a world without gravity and step it one fixed step per frame.
// Weapon() supplies the weapon under test and Area() a tagged trigger circle parked far off;
// moving that circle next to the weapon's swing area is what may set off a swing. The outcome is
// read from the weapon's flags and its body's velocity. The world lives from SetUp to TearDown,
// and the engine settings made in SetUp must be in place before anything is created.
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step

const char* const kWeapons[] = {"Axe", "Baton", "Dagger", "MAC10", "Nunchaku", "Pistol", "Saw", "Stick", "Sword"};

class AutoStickAttackTest : public ::testing::Test {
 protected:
  // The layer table has to be loaded before Area() looks up "Trigger" by name. Gravity is off so
  // that a lying weapon stays at rest and any speed it gains comes from a swing.
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    session().battle = {};
    session().ui = {};
    const std::string assets = std::string(RAGBRAWL_SOURCE_DIR) + "/assets";
    Resources::SetAssetsRoot(assets);
    ASSERT_EQ(Physics2D::LoadLayerSettings(assets + "/settings/layers.json"), "");
    Physics2D::SetGravity({0, 0});
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(kStep);
    world = std::make_unique<World>();
  }
  // The world goes first, while the settings it ran with still hold. Gravity is put back to a
  // fixed -9.81, not to a value saved in SetUp.
  void TearDown() override {
    world.reset();
    Physics2D::SetGravity({0, -9.81f});
    Debug::SetEchoToStderr(true);
  }

  // Gives null when the prefab cannot be loaded, so a caller asserts on the result before using
  // it.
  StickWeaponScript* Weapon(const std::string& name) {
    GameObject* prefab = Resources::LoadPrefab("Weapons/" + name);
    if (!prefab) return nullptr;
    GameObject* w = Instantiate(prefab, Vector3{0, 0, 0});
    return w->GetComponent<StickWeaponScript>();
  }

  // A fighter's trigger area tagged `tag`, far away from the weapon for now.
  Transform* Area(const std::string& tag) {
    GameObject* go = world->CreateGameObject("Area" + tag);
    go->tag = tag;
    go->SetLayer(LayerMask::NameToLayer("Trigger"));
    // 40 units from the weapon at the origin: no overlap begins until a test moves the area.
    go->transform()->SetPosition({40, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetIsTrigger(true);
    c->SetRadius(0.5f);
    return go->transform();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kStep);
  }

  Debug::Capture log;
  std::unique_ptr<World> world;
};

TEST_F(AutoStickAttackTest, EveryWeaponCarriesItsSwingArea) {
  for (const char* name : kWeapons) {
    SCOPED_TRACE(name);
    StickWeaponScript* weapon = Weapon(name);
    ASSERT_NE(weapon, nullptr);
    const auto areas = weapon->GetComponentsInChildren<AutoStickAttack>();
    ASSERT_EQ(areas.size(), 1u);
    auto* trigger = areas[0]->GetComponent<Collider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // AutoStickAttack looks for its stick when it starts, so a frame must run before the field is
    // read.
    Frames(1);
    ASSERT_TRUE(areas[0]->stick) << "found upwards at the start";
    // The nunchaku's area swings its far stick, a weapon body of its own under the first.
    EXPECT_EQ(areas[0]->stick.get(), areas[0]->GetComponentInParent<StickWeaponScript>());
    EXPECT_TRUE(areas[0]->stick->transform()->IsChildOf(weapon->transform()));
  }
  // Checked after the loop, so one look covers the weapons of every pass.
  EXPECT_FALSE(log.HasLine(LogLevel::Error, {"AutoStickAttack"}));
}

struct SideCase {
  const char* name;
  bool ofPlayer;        // the last holder was the player's fighter
  const char* areaTag;  // the trigger area that comes close
  bool swings;
};

class SwingSide : public AutoStickAttackTest, public ::testing::WithParamInterface<SideCase> {};

// The weapon lies still; a fighter's area comes into its swing area from the right.
TEST_P(SwingSide, LyingWeaponSwingsAtTheOtherSide) {
  const SideCase& c = GetParam();
  StickWeaponScript* weapon = Weapon("Stick");
  ASSERT_NE(weapon, nullptr);
  weapon->ofPlayer = c.ofPlayer;
  Transform* area = Area(c.areaTag);
  Frames(2);
  auto* swingArea = weapon->GetComponentInChildren<AutoStickAttack>();
  ASSERT_NE(swingArea, nullptr);
  auto* body = weapon->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  // Clears whatever motion the spawn left, so that the speeds checked below come from the swing
  // alone.
  body->SetVelocity({0, 0});
  body->SetAngularVelocity(0);
  EXPECT_FALSE(weapon->used);
  const Vector2 from = swingArea->transform()->position();
  // The circle has radius 0.5, so its near edge lies 1.2 - 0.5 = 0.7 to the right of the swing
  // area's origin; the swing area has to reach that far.
  area->SetPosition(from + Vector2{1.2f, 0});
  Frames(2);
  EXPECT_EQ(weapon->attacked, c.swings) << c.name;
  if (c.swings) {
    EXPECT_EQ(swingArea->tagg, c.ofPlayer ? "SLOWTRIGGER" : "SLOW_PLAYER");
    EXPECT_GT(body->velocity().x, 0.5f) << "pushed toward the area that came in";
  } else {
    EXPECT_NEAR(body->velocity().magnitude(), 0, 1e-3f);
  }
}

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(BySide, SwingSide,
                         ::testing::Values(SideCase{"never_held_at_the_player", false, "SLOW_PLAYER", true},
                                           SideCase{"never_held_not_at_an_enemy", false, "SLOWTRIGGER", false},
                                           SideCase{"players_weapon_at_an_enemy", true, "SLOWTRIGGER", true},
                                           SideCase{"players_weapon_not_at_the_player", true, "SLOW_PLAYER", false},
                                           SideCase{"untagged_area", false, "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second area arrives two frames, 0.04 s, after the first, and from the other side, so a
// second swing would show as speed to the left.
TEST_F(AutoStickAttackTest, NoSecondSwingWithinTheRest) {
  StickWeaponScript* weapon = Weapon("Stick");
  ASSERT_NE(weapon, nullptr);
  Transform* first = Area("SLOW_PLAYER");
  Transform* second = Area("SLOW_PLAYER");
  Frames(2);
  auto* swingArea = weapon->GetComponentInChildren<AutoStickAttack>();
  auto* body = weapon->GetComponent<Rigidbody2D>();
  const Vector2 from = swingArea->transform()->position();
  first->SetPosition(from + Vector2{1.2f, 0});
  Frames(2);
  // Without a first swing there would be no rest, and the check at the end would pass for nothing.
  ASSERT_TRUE(weapon->attacked);
  body->SetVelocity({0, 0});
  body->SetAngularVelocity(0);
  // The position is read again because the first swing has pushed the weapon away from `from`.
  second->SetPosition(Vector2(swingArea->transform()->position()) + Vector2{-1.2f, 0});
  Frames(2);
  EXPECT_GT(body->velocity().x, -0.5f) << "no swing toward the second area while resting";
}

}  // namespace
}  // namespace game
