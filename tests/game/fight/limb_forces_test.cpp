// The forces on single limbs: knocks and their cooldown, the lower segment's push, the plain
// push, the death fling, the automatic swing at trigger areas and the weapon-holding push.
// A force acts during the next fixed step, so with gravity off and mass 1 the body's velocity
// after one step of 0.02 s is force × 0.02.
#include "combat_fixture.h"
#include "game/fight/pick_up_weapon.h"

namespace combat_test {
namespace {

struct PickUpRecorder : PickUpWeapon {
  int freed = 0;
  void _freeWeapon() override { ++freed; }
};

class LimbForces : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    World::ConstructionScope scope(world);
    fighter = std::make_unique<Fighter>(world, true, Vector2{0, 0}, "Player");
    fighter->movement->power = 100;
  }
  // Starts the limbs, then settles every body.
  void Ready() {
    Step();
    for (Rigidbody2D* rb : fighter->root->GetComponentsInChildren<Rigidbody2D>()) {
      rb->SetVelocity({0, 0});
      rb->SetAngularVelocity(0);
    }
  }
  // The force that acted on a limb during the last step, read off its velocity.
  Vector2 ForceOn(SwapColorOnHit* limb) const { return limb->GetComponent<Rigidbody2D>()->velocity() / kStep; }
  static void ExpectVec(Vector2 got, Vector2 want, float tolerance = 0.05f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
  }

  std::unique_ptr<Fighter> fighter;
};

TEST_F(LimbForces, KnockRatiosAre56And048TimesPower) {
  SwapColorOnHit *a, *b;
  {
    World::ConstructionScope scope(world);
    a = fighter->AddLimb(LimbDef::Hit("A", "ARM"));
    b = fighter->AddLimb(LimbDef::Attack("B", {0, 5}));
  }
  Ready();
  a->add_force({3, 4}, a->ratioAddForceDame);  // a damaging hit: 0.8 × 7
  b->add_force({-2, 0}, b->ratioAddForceHit);  // a clash: 0.8 × 0.6
  Step();
  ExpectVec(ForceOn(a), Vector2{0.6f, 0.8f} * 5.6f * 100);
  ExpectVec(ForceOn(b), Vector2{-1, 0} * 0.48f * 100);
}

TEST_F(LimbForces, SecondKnockInsideTenthOfARealSecondIsDropped) {
  SwapColorOnHit* a;
  {
    World::ConstructionScope scope(world);
    a = fighter->AddLimb(LimbDef::Hit("A", "ARM"));
  }
  Ready();
  Time::SetTimeScale(0.05f);  // the cooldown is real time
  Time::SetFixedDeltaTime(0.001f);
  a->add_force({1, 0}, 1);
  a->add_force({1, 0}, 1);
  world.RunFor(0.08f, kStep);
  EXPECT_TRUE(a->feedback().knockCooling());
  a->add_force({1, 0}, 1);
  const float afterFirst = a->GetComponent<Rigidbody2D>()->velocity().x;
  EXPECT_NEAR(afterFirst, 80 * 0.001f, 1e-3f) << "one knock of 0.8 × 100 for one small step";
  world.RunFor(0.04f, kStep);
  EXPECT_FALSE(a->feedback().knockCooling());
  a->add_force({1, 0}, 1);
  world.Frame(kStep);
  EXPECT_GT(a->GetComponent<Rigidbody2D>()->velocity().x, afterFirst + 0.05f);
}

TEST_F(LimbForces, LowerSegmentIsPushedWithAnArmAndAgainstALeg) {
  SwapColorOnHit *arm, *forearm, *thigh, *shin;
  {
    World::ConstructionScope scope(world);
    arm = fighter->AddLimb(LimbDef::Hit("Arm", "ARM"));
    forearm = fighter->AddLimb(LimbDef::Attack("Forearm", {0, 3}).WithPointForce());
    thigh = fighter->AddLimb(LimbDef::Hit("Thigh", "LEG", {5, 0}));
    shin = fighter->AddLimb(LimbDef::Attack("Shin", {5, 3}).WithPointForce());
    arm->isLeg = thigh->isLeg = true;
    arm->LegLess = forearm;
    thigh->LegLess = shin;
  }
  forearm->power = 50;  // the segment pushes with its own power
  shin->power = 50;
  Ready();
  arm->add_force({0, 2}, 7);
  thigh->add_force({0, 2}, 7);
  Step();
  ExpectVec(ForceOn(arm), {0, 560});
  ExpectVec(ForceOn(forearm), {0, 0.3f * 7 * 0.8f * 50});
  ExpectVec(ForceOn(thigh), {0, 560});
  ExpectVec(ForceOn(shin), {0, -0.3f * 7 * 0.8f * 50});
  EXPECT_NE(forearm->GetComponent<Rigidbody2D>()->angularVelocity(), 0) << "pushed at its force point";
  EXPECT_FALSE(forearm->feedback().knockCooling()) << "the segment's push has no cooldown of its own";

  arm->add_force({0, 2}, 7);  // inside the cooldown: the segment is not pushed either
  Step();
  ExpectVec(ForceOn(forearm), {0, 0.3f * 7 * 0.8f * 50});
}

TEST_F(LimbForces, PlainPushHasNoCooldown) {
  SwapColorOnHit* a;
  {
    World::ConstructionScope scope(world);
    a = fighter->AddLimb(LimbDef::Hit("A", "LEG"));
  }
  Ready();
  a->add_froce_fixStay({-5, 0}, 1);
  a->add_froce_fixStay({-5, 0}, 0.6f);
  Step();
  ExpectVec(ForceOn(a), {-1.6f * 80, 0});
  EXPECT_FALSE(a->feedback().knockCooling());
}

TEST_F(LimbForces, DeathFlingDirections) {
  SwapColorOnHit *body, *arm, *leg;
  GameObject* trigger;
  PickUpRecorder* pickUp;
  {
    World::ConstructionScope scope(world);
    body = fighter->AddLimb(LimbDef::Hit("Body", "BODY", {1, 0}));
    arm = fighter->AddLimb(LimbDef::Hit("Arm", "ARM", {0, 3}));
    leg = fighter->AddLimb(LimbDef::Hit("Leg", "LEG", {-4, -4}));
    leg->isLeg = true;
    leg->directionLate = {0, -3};
    pickUp = leg->gameObject()->AddComponent<PickUpRecorder>();
    trigger = world.CreateGameObject("Trigger", arm->transform());
    arm->goTrigger = trigger;
  }
  Ready();
  pickUp->picked = true;
  for (SwapColorOnHit* limb : {body, arm, leg}) limb->add_froceOnDeath();
  Step();
  const float fling = 100 * 2;
  ExpectVec(ForceOn(body), {-fling, 0});  // the torso flies mirrored
  ExpectVec(ForceOn(arm), {0, fling});    // away from the root
  ExpectVec(ForceOn(leg), {0, -fling});   // along its own direction
  EXPECT_TRUE(body->death && arm->death && leg->death);
  EXPECT_FALSE(trigger->activeSelf());
  EXPECT_EQ(pickUp->freed, 1);
}

TEST_F(LimbForces, DeathFlingWithoutAHeldWeaponFreesNothing) {
  SwapColorOnHit* leg;
  PickUpRecorder* pickUp;
  {
    World::ConstructionScope scope(world);
    leg = fighter->AddLimb(LimbDef::Hit("Leg", "LEG", {-4, -4}));
    leg->isLeg = true;
    pickUp = leg->gameObject()->AddComponent<PickUpRecorder>();
  }
  Ready();
  leg->add_froceOnDeath();
  EXPECT_EQ(pickUp->freed, 0);
}

// ---- automatic swings at trigger areas ----

class AutoSwing : public CombatTest {
 protected:
  // The player's fist rests inside the trigger area, tagged "SLOWTRIGGER", of an enemy limb;
  // the area's centre lies `reach` to the right of the fist.
  void Build(float ratioAttack, float reach = 2) {
    World::ConstructionScope scope(world);
    player = std::make_unique<Fighter>(world, true, Vector2{-3, 0}, "Player");
    enemy = std::make_unique<Fighter>(world, false, Vector2{3, 0}, "Enemy");
    player->setup->autoAttack = true;
    player->setup->ratioAttack = ratioAttack;
    fist = player->AddLimb(LimbDef::Attack("Fist").WithPointForce());
    target = enemy->AddLimb(LimbDef::Hit("Body", "BODY", {2 * reach + 2, 0}));
    GameObject* area = world.CreateGameObject("AttackArea", target->transform());
    area->tag = "SLOWTRIGGER";
    area->transform()->SetPosition({reach, 0});
    auto* box = area->AddComponent<BoxCollider2D>();
    box->SetSize({2 * reach + 1.5f, 2});
    box->SetIsTrigger(true);
  }
  // Runs one frame with the fist held still (and awake: a sleeping body gets no stay
  // messages); true when a swing pushed it during that step.
  bool SwungThisStep() {
    Rigidbody2D* rb = fist->GetComponent<Rigidbody2D>();
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    fist->transform()->SetPosition({0, 0});
    rb->WakeUp();
    Step();
    return rb->velocity().magnitude() > 1e-3f;
  }
  // Frames (counted from 0) in which a swing pushed the fist.
  std::vector<int> SwingFrames(int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i)
      if (SwungThisStep()) out.push_back(i);
    return out;
  }

  std::unique_ptr<Fighter> player, enemy;
  SwapColorOnHit *fist = nullptr, *target = nullptr;
};

TEST_F(AutoSwing, AtRatio100EveryAttemptSwingsAndTheLimbRestsARealSecond) {
  Build(100);
  // Attempts at the entry (frame 0) and one real second after each; a swing pushes in the
  // step after its attempt.
  const std::vector<int> frames = SwingFrames(150);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], 1);
  EXPECT_NEAR(frames[1] - frames[0], 51, 1);
  EXPECT_NEAR(frames[2] - frames[1], 51, 1);
}

// Resting after a swing, the limb could do nothing with a stay: it hears none until the
// rest ends (the swings themselves are timed above).
TEST_F(AutoSwing, ARestingLimbListensToNoStaysUntilItCanSwingAgain) {
  Build(100);
  EXPECT_TRUE(fist->listensToStays());
  SwungThisStep();
  ASSERT_TRUE(fist->feedback().swingResting());
  EXPECT_FALSE(fist->listensToStays()) << "resting";
  target->transform()->Find("AttackArea")->gameObject()->tag = "SLOW_PLAYER";  // no second swing
  world.RunFor(1.1f, kStep);
  ASSERT_FALSE(fist->feedback().swingResting());
  EXPECT_TRUE(fist->listensToStays()) << "rested";
  fist->BlockDame_();
  EXPECT_FALSE(fist->listensToStays()) << "a blocked limb swings at nothing";
}

TEST_F(AutoSwing, AtRatio40ADrawOf40OrMoreRefusesTheSwing) {
  constexpr uint64_t kSeed = 7;
  constexpr int kAttempts = 8;
  Random::InitState(kSeed);
  std::vector<int> predicted;  // attempts whose draw is below 40
  for (int i = 0; i < kAttempts; ++i)
    if (Random::Range(1.f, 100.f) < 40.f) predicted.push_back(i);
  ASSERT_GT(predicted.size(), 0u) << "the seed must give both outcomes";
  ASSERT_LT(predicted.size(), size_t{kAttempts}) << "the seed must give both outcomes";

  Build(40);
  Random::InitState(kSeed);
  // Every attempt, swung or refused, rests one real second (51 or 52 frames) before the next.
  std::vector<int> swung;
  for (int frame : SwingFrames(51 * kAttempts)) swung.push_back((frame - 1 + 20) / 51);
  EXPECT_EQ(swung, predicted);
}

TEST_F(AutoSwing, RefusedSwingRestsAndTheLimbSwingsAgain) {
  Build(100);
  fist->add_force({-1, 0}, 0);  // a knock (without a push) just happened: the attempt is refused
  ASSERT_TRUE(fist->feedback().knockCooling());
  Step();
  EXPECT_TRUE(fist->feedback().swingResting());
  world.RunFor(0.9f, kStep);
  EXPECT_TRUE(fist->feedback().swingResting()) << "a refused attempt rests like a swing";
  EXPECT_EQ(SwingFrames(10).size(), 1u) << "and the limb swings again after the rest";
}

class SwingDistance : public AutoSwing, public ::testing::WithParamInterface<float> {};

TEST_P(SwingDistance, SwingIsTheUnnormalisedDirectionTimesPowerAndRatio) {
  const float reach = GetParam();
  Build(100, reach);
  Step();
  Rigidbody2D* rb = fist->GetComponent<Rigidbody2D>();
  rb->SetVelocity({0, 0});
  Step();
  EXPECT_NEAR(rb->velocity().x / kStep, reach * 100 * 0.26f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(TwiceAsFarTwiceAsHard, SwingDistance, ::testing::Values(2.f, 4.f));

struct NoSwingCase {
  const char* name;
  void (*change)(SwapColorOnHit& fist, SwapColorOnHit& target);
};

class NoSwing : public AutoSwing, public ::testing::WithParamInterface<NoSwingCase> {};

TEST_P(NoSwing, NothingSwingsAndNothingRests) {
  Build(100);
  GetParam().change(*fist, *target);
  EXPECT_TRUE(SwingFrames(5).empty());
  EXPECT_FALSE(fist->feedback().swingResting());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, NoSwing,
    ::testing::Values(NoSwingCase{"AutoAttackOff", [](SwapColorOnHit& f, SwapColorOnHit&) { f.autoAttack = false; }},
                      NoSwingCase{"LimbBlocked", [](SwapColorOnHit& f, SwapColorOnHit&) { f.BlockDame_(); }},
                      NoSwingCase{"TargetBlocked", [](SwapColorOnHit&, SwapColorOnHit& t) { t.BlockDame_(); }},
                      NoSwingCase{"AreaOfTheOtherSide",
                                  [](SwapColorOnHit&, SwapColorOnHit& t) {
                                    t.transform()->Find("AttackArea")->gameObject()->tag = "SLOW_PLAYER";
                                  }}),
    [](const ::testing::TestParamInfo<NoSwingCase>& info) { return std::string(info.param.name); });

TEST_F(AutoSwing, HandHoldingAWeaponPushesItsFighterFromAnAttackerEveryHalfSecond) {
  SwapColorOnHit* hand;
  PickUpWeapon* pickUp;
  {
    World::ConstructionScope scope(world);
    player = std::make_unique<Fighter>(world, true, Vector2{-3, 0}, "Player");
    enemy = std::make_unique<Fighter>(world, false, Vector2{3, 0}, "Enemy");
    hand = player->AddLimb(LimbDef::Hit("Hand", "ARM"));
    pickUp = hand->gameObject()->AddComponent<PickUpWeapon>();
    GameObject* reach = world.CreateGameObject("Reach", hand->transform());
    auto* box = reach->AddComponent<BoxCollider2D>();
    box->SetSize({3, 3});
    box->SetIsTrigger(true);
    enemy->AddLimb(LimbDef::Attack("Fist", {1.2f, 0}));
  }
  hand->pickUp = pickUp;
  Rigidbody2D* mainBody = player->movement->rigi2d;
  // Frames in which the fighter's main body was pushed.
  auto pushes = [&](int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      mainBody->SetVelocity({0, 0});
      Step();
      if (mainBody->velocity().x < -1e-3f) out.push_back(i);
    }
    return out;
  };
  EXPECT_TRUE(pushes(5).empty()) << "no weapon held: no push";
  pickUp->picked = true;
  const std::vector<int> frames = pushes(60);  // 1.2 s
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_NEAR(frames[1] - frames[0], 26, 1);
  EXPECT_NEAR(frames[2] - frames[1], 26, 1);
}

}  // namespace
}  // namespace combat_test
