// What a hit leaves behind over time: the flash phases and the block window in real time, the
// shield and the hit text at the end of the frame, the death block and the revive.
#include "combat_fixture.h"

namespace combat_test {
namespace {

// Looks at a limb in LateUpdate, after the contact messages and before the end of the frame.
struct LateProbe : Component {
  SwapColorOnHit* limb = nullptr;
  TextRecorder* texts = nullptr;
  bool shieldSeen = false;
  size_t textsSeen = 0;
  void LateUpdate() override {
    shieldSeen = limb->shield;
    textsSeen = texts->shown.size();
  }
};

class HitTiming : public CombatTest {
 protected:
  // The enemy fist touches the player's arm in the first step, or stays away.
  void Build(bool touching = true) {
    World::ConstructionScope scope(world);
    player = std::make_unique<Fighter>(world, true, Vector2{-3, 0}, "Player");
    enemy = std::make_unique<Fighter>(world, false, Vector2{3, 0}, "Enemy");
    arm = player->AddLimb(LimbDef::Hit("Arm", "ARM"));
    fist = enemy->AddLimb(LimbDef::Attack("Fist", {touching ? 0.95f : 6.f, 0}));
    fist->gameObject()->AddComponent<TypeAttack>()->typeAttack = KICK;
  }
  // Parts the fist from the arm, then lets it touch again in the next step.
  void Retouch() {
    fist->transform()->SetPosition({6, 0});
    Step();
    fist->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    arm->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    fist->transform()->SetPosition(Vector2(arm->transform()->position()) + Vector2{0.95f, 0});
    Step();
  }
  void RunUntil(double realSeconds) {
    while (Time::realtimeAsDouble() < realSeconds - 1e-4) Step();  // frame times add up in floats
  }
  // Slow motion as after a hit: a frame of 0.02 real seconds runs one or two small steps.
  static void SlowMotion() {
    Time::SetTimeScale(0.05f);
    Time::SetFixedDeltaTime(0.0009f);
  }
  SpriteRenderer* look() const { return arm->spr[0]; }
  SpriteRenderer* outline() const { return arm->spr[1]; }

  std::unique_ptr<Fighter> player, enemy;
  SwapColorOnHit *arm = nullptr, *fist = nullptr;
};

TEST_F(HitTiming, FlashPhasesRunInRealTimeEvenInSlowMotion) {
  Build();
  SlowMotion();  // a hit slows time; the flash must not stretch with it
  Step();
  const double hitAt = Time::realtimeAsDouble();
  ASSERT_EQ(player->health->dame, 1);
  EXPECT_EQ(look()->color, kHit);
  EXPECT_EQ(look()->sortingOrder, arm->orderLayerNormal + 1);
  EXPECT_EQ(outline()->color, kBlock) << "sprites tagged BLOCKCOLOR keep their colour";

  // timedelay 0.3: the first phase lasts 0.3 / 1.5 = 0.2 s, the second 0.3 s, in real time
  // (each phase ends on the first frame at or after its time, so checks keep a frame apart).
  RunUntil(hitAt + 0.18);
  EXPECT_EQ(look()->color, kHit);
  RunUntil(hitAt + 0.24);
  EXPECT_EQ(look()->color, kHitA);
  EXPECT_EQ(look()->sortingOrder, arm->orderLayerNormal + 1);
  RunUntil(hitAt + 0.48);
  EXPECT_EQ(look()->color, kHitA);
  RunUntil(hitAt + 0.56);
  EXPECT_EQ(look()->color, kNormal);
  EXPECT_EQ(look()->sortingOrder, arm->orderLayerNormal);
  EXPECT_EQ(outline()->color, kBlock);
}

TEST_F(HitTiming, ShieldAndHitTextBelongToTheEndOfTheFrame) {
  Build();
  auto* probe = world.CreateGameObject("Probe")->AddComponent<LateProbe>();
  probe->limb = arm;
  probe->texts = texts;
  const int frameBefore = Time::frameCount();
  Step();
  ASSERT_EQ(player->health->dame, 1);
  EXPECT_TRUE(probe->shieldSeen) << "the shield is up for the rest of the frame";
  EXPECT_EQ(probe->textsSeen, 0u) << "the text waits for the end of the frame";
  EXPECT_FALSE(arm->shield);
  ASSERT_EQ(texts->shown.size(), 1u);
  EXPECT_EQ(texts->shown[0].text, "ARM KICK");
  EXPECT_EQ(texts->shown[0].frame, frameBefore + 1);
}

TEST_F(HitTiming, BlockWindowIgnoresContactsFor025RealSeconds) {
  Build();
  SlowMotion();
  Step();
  ASSERT_EQ(player->health->dame, 1);
  const double hitAt = Time::realtimeAsDouble();
  RunUntil(hitAt + 0.2);
  Retouch();  // touching again 0.24 s after the hit: inside the window
  EXPECT_TRUE(arm->blockdame);
  EXPECT_EQ(player->health->dame, 1);
  RunUntil(hitAt + 0.26);
  EXPECT_FALSE(arm->blockdame);
  Retouch();
  EXPECT_EQ(player->health->dame, 2);
}

TEST_F(HitTiming, DeathHoldsTheBlockWindowOpenUntilARevive) {
  Build();
  Step();
  ASSERT_TRUE(arm->blockdame);
  arm->BlockDame_Death();
  world.RunFor(1.f, kStep);
  EXPECT_TRUE(arm->blockdame) << "the 0.25 s step does not close a dead limb's window";
  Retouch();
  EXPECT_EQ(player->health->dame, 1);

  arm->death = true;
  arm->revivePlayer();
  EXPECT_FALSE(arm->blockdame);
  EXPECT_FALSE(arm->blockdame_death);
  EXPECT_FALSE(arm->death);
  EXPECT_FALSE(arm->shield);
  world.RunFor(0.3f, kStep);  // the fist's own window closes
  Retouch();
  EXPECT_EQ(player->health->dame, 2);
}

TEST_F(HitTiming, BlockDameOnAnOpenWindowDoesNotExtendIt) {
  Build(false);
  world.RunFor(0.1f, kStep);
  arm->BlockDame_();
  const double openedAt = Time::realtimeAsDouble();
  world.RunFor(0.1f, kStep);
  arm->BlockDame_();  // already open: no second closing step
  RunUntil(openedAt + 0.24);
  EXPECT_TRUE(arm->blockdame);
  RunUntil(openedAt + 0.26);
  EXPECT_FALSE(arm->blockdame);
}

TEST_F(HitTiming, ALimbHiddenDuringItsWindowsComesBackOpen) {
  Build();
  Step();
  ASSERT_TRUE(arm->blockdame);
  ASSERT_TRUE(arm->feedback().knockCooling());
  arm->gameObject()->SetActive(false);  // its closing steps end here
  world.RunFor(1.f, kStep);
  arm->gameObject()->SetActive(true);
  EXPECT_FALSE(arm->blockdame);
  EXPECT_FALSE(arm->feedback().knockCooling());
  EXPECT_FALSE(arm->shield);

  arm->BlockDame_Death();
  arm->gameObject()->SetActive(false);
  arm->gameObject()->SetActive(true);
  EXPECT_TRUE(arm->blockdame) << "a dead limb stays immune";
}

TEST_F(HitTiming, DestroythisgoDeletesTheLimbAfterGameTime) {
  Build(false);
  Handle<GameObject> limb = arm->gameObject();
  Time::SetTimeScale(0.5f);
  arm->Destroythisgo(1.f);
  world.RunFor(1.9f, kStep);
  EXPECT_TRUE(limb);
  world.RunFor(0.2f, kStep);
  EXPECT_FALSE(limb);
}

}  // namespace
}  // namespace combat_test
