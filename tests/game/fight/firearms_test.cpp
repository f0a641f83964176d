// Guns fire by themselves only while held; bullets come from one pool, turn to their
// direction and fly in game time; the saw blade's sound.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../../engine/support/temp_folder.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/sprite_renderer.h"
#include "game/fight/bullet_pistol.h"
#include "game/fight/bullet_pooling_manager.h"
#include "game/fight/pistol_weapon_script.h"
#include "game/fight/saw_blade_script.h"
#include "game/state/session.h"
#include "weapon_fixture.h"

namespace combat_test {
namespace {

// Drives guns, pooled bullets and the saw blade through simulated frames and checks them against
// the clock. A gun test builds the pool and a weapon, then steps once so that both are started
// before anything is read from them. From there a shot comes from the gun's own timer or from a
// direct call to _Shoot, and its bullets are seen as active objects in the pool. The preferences
// live in a temporary folder that is a member of the fixture, so it outlasts TearDown.
class Firearms : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    PlayerPrefs::Open(data.str());
  }
  void TearDown() override {
    PlayerPrefs::ResetInMemory();
    WeaponTest::TearDown();
  }
  // The scene's bullet pool, from the real bullet template.
  BulletPoolingManager* Pool(int size) {
    GameObject* go = world.CreateGameObject("BulletPool");
    auto* pool = go->AddComponent<BulletPoolingManager>();
    pool->prefBullet = Resources::LoadPrefab("Bullet");
    pool->numberBullet = size;
    return pool;
  }
  // Counts the slots that hold an active object; an inactive bullet is a free one, so this is the
  // number in use.
  int Flying(const BulletPoolingManager* pool) const {
    int n = 0;
    for (const auto& g : pool->go) n += g && g->activeSelf();
    return n;
  }
  engine::testing::TempFolder data;
};

TEST_F(Firearms, TimerRunsOnlyWhileTheGunIsHeld) {
  BulletPoolingManager* pool = Pool(4);
  StickWeaponScript* stick = Weapon("Weapons/Pistol", {0, 10});
  PistolWeaponScript* gun = stick->GetComponent<PistolWeaponScript>();
  ASSERT_TRUE(gun);
  Step();
  EXPECT_GE(gun->timeShoot, 1.2f);
  EXPECT_LE(gun->timeShoot, 1.6f);
  EXPECT_FALSE(gun->sprMuzz->enabled()) << "the flash is hidden at start";
  // Three seconds exceed the longest interval of 1.6 s, so a timer that ran on the ground would
  // have fired by now.
  world.RunFor(3, kStep);
  EXPECT_EQ(gun->timer, 0) << "a lying gun's timer stands still";
  EXPECT_EQ(Flying(pool), 0);
  stick->used = true;  // held
  world.RunFor(0.5f, kStep);
  const float held = gun->timer;
  EXPECT_NEAR(held, 0.5f, 0.03f);
  stick->used = false;
  world.RunFor(2, kStep);
  EXPECT_EQ(gun->timer, held) << "dropped, it keeps its value";
  stick->used = true;
  // The rest of the interval, 0.05 s of slack, the 0.8 s wind-up and 0.15 s to cover the 0.1 s
  // before the bullet. With an interval of 1.4 s and 0.5 s already held that is 1.9 s. The 1.0 s
  // after the interval is shorter than the least interval of 1.2 s, so no second shot falls into
  // it.
  world.RunFor(gun->timeShoot - held + 0.05f + 0.8f + 0.15f, kStep);
  EXPECT_EQ(Flying(pool), 1) << "one shot once the interval is up";
  EXPECT_EQ(session().weapons.shots, 1);
}

TEST_F(Firearms, BurstIsLimitedByThePool) {
  BulletPoolingManager* pool = Pool(2);
  StickWeaponScript* stick = Weapon("Weapons/MAC10", {0, 10});
  PistolWeaponScript* gun = stick->GetComponent<PistolWeaponScript>();
  ASSERT_TRUE(gun->MAC10);
  Step();
  ASSERT_EQ(pool->go.size(), 2u);
  EXPECT_EQ(Flying(pool), 0) << "pooled bullets wait inactive";
  // Called directly while the gun is not held, so its timer adds no burst of its own.
  gun->_Shoot();
  // The first bullet is due at 0.9 s and the others 0.1 s apart, so the checks at 0.95, 1.05 and
  // 1.2 s each fall after one more attempt.
  world.RunFor(0.8f + 0.1f + 0.05f, kStep);
  EXPECT_EQ(Flying(pool), 1);
  world.RunFor(0.1f, kStep);
  EXPECT_EQ(Flying(pool), 2);
  world.RunFor(0.15f, kStep);
  EXPECT_EQ(Flying(pool), 2) << "the third bullet finds no free one";
  EXPECT_EQ(session().weapons.shots, 3) << "three shots were tried";
  world.RunFor(0.15f, kStep);
  EXPECT_FALSE(gun->sprMuzz->enabled());
}

TEST_F(Firearms, BulletTurnsToItsDirectionAndFliesInGameTime) {
  BulletPoolingManager* pool = Pool(3);
  Step();
  struct Case {
    Vector2 direction;
    float angle;
  };
  for (const Case c : {Case{{-1, 0}, 180}, Case{{0, 1}, 90}, Case{{1, 1}, 45}}) {
    GameObject* b = pool->_ChooseBullet({0, 0}, c.direction);
    ASSERT_TRUE(b);
    // The remainder brings the difference into -180 to 180, so equal directions match whatever
    // full turns they carry: -180 against 180 gives -360, which becomes 0.
    EXPECT_NEAR(std::remainder(b->transform()->angle() - c.angle, 360.f), 0, 1e-3);
    EXPECT_TRUE(b->GetComponent<BulletPistol>()->shooted);
  }
  EXPECT_EQ(pool->_ChooseBullet({0, 0}, {1, 0}), nullptr) << "all three fly";
  // Slot 1 holds the bullet of the second case, the one sent straight up; this relies on slots
  // being handed out in order.
  GameObject* up = pool->go[1];
  BulletPistol* bullet = up->GetComponent<BulletPistol>();
  SlowMotion();
  world.RunFor(1, kStep);
  EXPECT_NEAR(up->transform()->position().y, bullet->moveSpeed * 0.05f, 0.05f) << "5 % speed";
  up->SetActive(false);
  EXPECT_FALSE(bullet->shooted);
  EXPECT_EQ(pool->_ChooseBullet({0, 0}, {1, 0}), up) << "a spent bullet is reused";
}

// In slow motion (0.05) the 0.8 s wind-up lasts 16 s of real time.
TEST_F(Firearms, WindUpIsStretchedBySlowMotion) {
  BulletPoolingManager* pool = Pool(2);
  StickWeaponScript* stick = Weapon("Weapons/Pistol", {0, 10});
  PistolWeaponScript* gun = stick->GetComponent<PistolWeaponScript>();
  Step();
  SlowMotion();
  gun->_Shoot();
  const double at = Time::realtimeAsDouble();
  // The wind-up ends at 0.8 / 0.05 = 16 s, so the checks stand 0.2 s on either side of it; 18.3 s
  // lies just past the bullet's 16 + 2 = 18 s.
  RunUntil(at, 15.8);
  EXPECT_FALSE(gun->sprMuzz->enabled());
  RunUntil(at, 16.2);
  EXPECT_TRUE(gun->sprMuzz->enabled()) << "the forward kick and the flash";
  EXPECT_EQ(Flying(pool), 0) << "the bullet follows 0.1 s (2 s real) later";
  RunUntil(at, 18.3);
  EXPECT_EQ(Flying(pool), 1);
}

// A side's bullets spare that side's limbs.
TEST_F(Firearms, BulletsFlyOnTheirShootersSideLayer) {
  BulletPoolingManager* pool = Pool(2);
  StickWeaponScript* stick = Weapon("Weapons/Pistol", {0, 10});
  Step();
  stick->used = true;
  stick->ofPlayer = false;
  stick->GetComponent<PistolWeaponScript>()->_Shoot();
  // Long enough for the bullet at 0.9 s, yet too short for the held gun's own timer to add
  // another: that needs at least 1.2 s and then the wind-up.
  world.RunFor(1.2f, kStep);
  ASSERT_EQ(Flying(pool), 1);
  EXPECT_EQ(pool->go[0]->layer(), Layer("BulletEnemy"));
  EXPECT_TRUE(Ignored("BulletEnemy", "EnemyLimb"));
  EXPECT_FALSE(Ignored("BulletEnemy", "Player1"));
}

class SawBlade : public Firearms {};

TEST_F(SawBlade, SoundsOnceAtATimeAndOnlyWithSoundOn) {
  for (const int sound : {1, 0}) {
    SCOPED_TRACE(sound ? "SOUND 1" : "SOUND 0");
    World w;
    PlayerPrefs::SetInt("SOUND", sound);
    GameObject* blade = Instantiate(Resources::LoadPrefab("Hazards/SawBlade"), Vector3{0, 0, 0}, 0);
    GameObject* rock = w.CreateGameObject("Rock");
    // Far from the blade and without gravity, so the first frame passes with no contact.
    rock->transform()->SetPosition({20, 0});
    rock->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    rock->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    AudioSource* ads = blade->GetComponent<SawBladeScript>()->ads;
    ASSERT_TRUE(ads && ads->clip);
    w.Frame(kStep);
    EXPECT_EQ(ads->mute, sound != 1);
    EXPECT_FALSE(ads->isPlaying());
    rock->GetComponent<Rigidbody2D>()->SetPosition({1.5f, 0});
    w.Frame(kStep);
    ASSERT_TRUE(ads->isPlaying()) << "a touch starts the grinding";
    // Moves the clip well past its start, so that a restart would show below as a time smaller
    // than t.
    w.Frame(0.2f);
    const float t = ads->time();
    EXPECT_GT(t, 0.1f);
    // Away and back: a new touch while the clip still plays does not restart it.
    rock->GetComponent<Rigidbody2D>()->SetPosition({20, 0});
    w.Frame(kStep);
    rock->GetComponent<Rigidbody2D>()->SetPosition({1.5f, 0});
    w.Frame(kStep);
    EXPECT_GT(ads->time(), t);
    // Muting silences the source but does not stop it: the playing checks above hold in both
    // rounds, and only the volume differs.
    EXPECT_EQ(ads->effectiveVolume() > 0, sound == 1);
  }
}

}  // namespace
}  // namespace combat_test
