// Weapons for the combat tests: the real weapon prefabs, and hands of real limbs with a
// PickUpWeapon and a grip point. Gravity is off (CombatTest), so what is put somewhere stays.
#pragma once

#include <string>

#include "combat_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/scene/resources.h"
#include "game/fight/layer_switches.h"
#include "game/fight/pick_up_weapon.h"
#include "game/fight/stick_weapon_script.h"
#include "game/state/session.h"

namespace combat_test {

class WeaponTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
    session().weapons = {};
  }

  // A hand limb of `f` at `at` (an attack limb, like the fighters' forearms), gripping at its centre.
  PickUpWeapon* AddHand(Fighter& f, const std::string& name, Vector2 at, bool left = false) {
    SwapColorOnHit* limb = f.AddLimb(LimbDef::Attack(name, at));
    GameObject* grip = world.CreateGameObject("PointWeapon", limb->transform());
    auto* hand = limb->gameObject()->AddComponent<PickUpWeapon>();
    hand->pointWeapon = grip->transform();
    hand->isLeft = left;
    return hand;
  }

  // A copy of a weapon prefab ("Weapons/Sword") with its grip at `at`.
  StickWeaponScript* Weapon(const std::string& prefab, Vector2 at, float angle = 0) {
    GameObject* t = Resources::LoadPrefab(prefab);
    EXPECT_NE(t, nullptr) << prefab;
    if (!t) return nullptr;
    GameObject* copy = Instantiate(t, Vector3{at.x, at.y, 0}, angle);
    return copy->GetComponent<StickWeaponScript>();
  }

  // Slow motion as the game runs it: time scale 0.05, fixed steps 0.05 x 0.02 s.
  static void SlowMotion() {
    Time::SetTimeScale(0.05f);
    Time::SetFixedDeltaTime(kStep * 0.05f);
  }

  static bool Ignored(const std::string& a, const std::string& b) {
    return Physics2D::GetIgnoreLayerCollision(Layer(a), Layer(b));
  }

  // Runs frames of kStep until `seconds` of real time have passed since `from`.
  void RunUntil(double from, double seconds) {
    while (Time::realtimeAsDouble() - from < seconds - 1e-4) Step();
  }
};

}  // namespace combat_test
