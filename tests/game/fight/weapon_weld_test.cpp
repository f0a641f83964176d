// The weld under load, the drop when it breaks, clashes between weapons and the block window.
#include <gtest/gtest.h>

#include <memory>

#include "game/state/session.h"
#include "weapon_fixture.h"

namespace combat_test {
namespace {

struct SwingRecorder : StickWeaponScript {
  std::vector<float> at;  // real times of the swing pushes
  void attack_Stick(Vector2 d, Vector2 pos) override {
    at.push_back(Time::realtimeSinceStartup());
    StickWeaponScript::attack_Stick(d, pos);
  }
};

class WeaponWeld : public WeaponTest {
 protected:
  void Hold(const std::string& prefab) {
    {
      World::ConstructionScope scope(world);
      player = std::make_unique<Fighter>(world, true, Vector2{0, 0}, "Player1");
      hand = AddHand(*player, "Hand", {0, 0});
    }
    weapon = Weapon(prefab, {0.3f, -0.6f});
    Step();
    ASSERT_TRUE(weapon && weapon->used);
    Step();
    ASSERT_TRUE(weapon->fixedJoint2D->isConnected());
  }
  std::unique_ptr<Fighter> player;
  PickUpWeapon* hand = nullptr;
  StickWeaponScript* weapon = nullptr;
};

// What the weapon does to itself in a fight stays under the break force: a swing as often as
// its rest allows (1 s) and a recoil as often as the block window allows (0.25 s), both ways,
// with the hand on a free 1 kg limb (the weakest anchor: a whole fighter holds harder).
TEST_F(WeaponWeld, HoldsUnderTheWeaponsOwnPushes) {
  for (const char* prefab : {"Weapons/Sword", "Weapons/Axe", "Weapons/Pistol"}) {
    SCOPED_TRACE(prefab);
    World w;
    Physics2D::SetGravity({0, -9.81f});
    std::unique_ptr<Fighter> f;
    PickUpWeapon* h;
    {
      World::ConstructionScope scope(w);
      f = std::make_unique<Fighter>(w, true, Vector2{0, 0}, "Player1");
      SwapColorOnHit* limb = f->AddLimb(LimbDef::Attack("Hand", {0, 0}));
      h = limb->gameObject()->AddComponent<PickUpWeapon>();
      h->pointWeapon = w.CreateGameObject("PointWeapon", limb->transform())->transform();
    }
    StickWeaponScript* s =
        Instantiate(Resources::LoadPrefab(prefab), Vector3{0.3f, -0.6f, 0}, 0)->GetComponent<StickWeaponScript>();
    w.Frame(kStep);
    ASSERT_TRUE(s->used);
    for (int i = 0; i < 200; ++i) {
      const Vector2 d = (i / 12) % 2 ? Vector2{1, 0.3f} : Vector2{-0.4f, -1};
      if (i % 50 == 0) s->attack_Stick(d, Vector2(s->transform()->position()) + s->transform()->up() * 2.f);
      if (i % 12 == 6) s->addFoce_(d);
      w.Frame(kStep);
    }
    EXPECT_TRUE(s->used);
    EXPECT_TRUE(s->fixedJoint2D);
    EXPECT_EQ(s->transform()->parent(), h->transform());
    Physics2D::SetGravity({0, 0});
  }
  EXPECT_EQ(session().weapons.weldBreaks, 0);
}

// An overload breaks the weld: the next frame the weapon is dropped, pushed away from the
// hand, its weld waits disabled (the same joint, damping kept) for the next pickup, and the
// hand is free 2 s of real time later.
TEST_F(WeaponWeld, BrokenWeldDropsTheWeaponNextFrameAndFreesTheHandLater) {
  Debug::Capture log;
  Hold("Weapons/Sword");
  Rigidbody2D* body = weapon->GetComponent<Rigidbody2D>();
  FixedJoint2D* weld = weapon->fixedJoint2D.get();
  body->AddForce({60000, 0});
  Step();
  const double brokeAt = Time::realtimeAsDouble();
  EXPECT_EQ(session().weapons.weldBreaks, 1);
  EXPECT_TRUE(log.HasLine(LogLevel::Info, {"weld broke: \"Sword", "(breaks at 3000)"}))
      << "the overload is written down";
  ASSERT_EQ(weapon->fixedJoint2D.get(), weld) << "the broken weld is switched off, not destroyed";
  EXPECT_FALSE(weld->enabled());
  EXPECT_FALSE(weld->isConnected());
  EXPECT_TRUE(weapon->used) << "dropped on the next frame";
  Step();
  EXPECT_FALSE(weapon->used);
  EXPECT_EQ(weapon->transform()->parent(), nullptr);
  EXPECT_EQ(weapon->gameObject()->layer(), 0);
  ASSERT_EQ(weapon->fixedJoint2D.get(), weld) << "the same weld for the next pickup";
  EXPECT_EQ(weapon->gameObject()->GetComponents<FixedJoint2D>().size(), 1u);
  EXPECT_FALSE(weld->enabled());
  EXPECT_EQ(weld->connectedBody(), nullptr);
  EXPECT_FLOAT_EQ(weld->breakForce(), 3000);
  EXPECT_FLOAT_EQ(weld->frequency(), 16);
  EXPECT_FLOAT_EQ(weld->dampingRatio(), 0.7f);
  EXPECT_TRUE(hand->GetComponent<SwapColorOnHit>()->feedback().knockCooling()) << "the last push knocks the hand too";
  EXPECT_FALSE(Ignored("Player1", "WeaponPlayer"));
  EXPECT_TRUE(hand->picked);
  RunUntil(brokeAt, 1.95);
  EXPECT_TRUE(hand->picked);
  RunUntil(brokeAt, 2.1);
  EXPECT_FALSE(hand->picked);
  EXPECT_FALSE(hand->stickWeapon);
}

// Two held weapons of the two sides grinding together push apart once, then rest 1 s.
TEST_F(WeaponWeld, ClashingWeaponsBounceAtMostOnceASecond) {
  SwingRecorder* a = nullptr;
  SwingRecorder* b = nullptr;
  {
    World::ConstructionScope scope(world);
    for (int i = 0; i < 2; ++i) {
      GameObject* go = world.CreateGameObject(i ? "B" : "A");
      go->tag = "Weapon_Stick";
      go->transform()->SetPosition({i * 0.9f, 0});
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetGravityScale(0);
      rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
      go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
      go->AddComponent<FixedJoint2D>();
      (i ? b : a) = go->AddComponent<SwingRecorder>();
    }
  }
  for (SwingRecorder* s : {a, b}) {
    s->used = true;
    s->power = 0;  // stay touching: the test is about how often, not how far
  }
  const double start = Time::realtimeAsDouble();
  // Held in place, overlapping: the contact goes on (Stay) however the solver parts them.
  auto grind = [&](double until) {
    while (Time::realtimeAsDouble() - start < until - 1e-4) {
      a->rg2d->SetPosition({0, 0});
      b->rg2d->SetPosition({0.9f, 0});
      Step();
    }
  };
  grind(2.5);
  ASSERT_GE(a->at.size(), 2u);
  for (size_t i = 1; i < a->at.size(); ++i) EXPECT_GE(a->at[i] - a->at[i - 1], 1.f - 1e-3f);
  EXPECT_EQ(a->at.size(), 3u) << "at 0, 1 and 2 s";
  EXPECT_EQ(b->at.size(), a->at.size());
  // A lying weapon does not clash.
  a->used = false;
  a->at.clear();
  grind(4);
  EXPECT_TRUE(a->at.empty());
}

// Hits reported 0.1 s apart keep the window open until 0.25-0.5 s after the last one.
TEST_F(WeaponWeld, BlockWindowOutlastsThreeHits) {
  Hold("Weapons/Sword");
  const double start = Time::realtimeAsDouble();
  for (int hit = 0; hit < 3; ++hit) {
    RunUntil(start, 0.1 * hit);
    weapon->resetBlockDame();
    EXPECT_TRUE(weapon->blockdame);
  }
  EXPECT_EQ(weapon->countBlockDame, 3);
  RunUntil(start, 0.2 + 0.24);
  EXPECT_TRUE(weapon->blockdame) << "still within 0.25 s of the third hit";
  RunUntil(start, 0.2 + 0.5);
  EXPECT_FALSE(weapon->blockdame) << "closed within 0.5 s of the third hit";
  EXPECT_EQ(weapon->countBlockDame, 0);
  EXPECT_EQ(weapon->countBlockDameLate, 0);
}

}  // namespace
}  // namespace combat_test
