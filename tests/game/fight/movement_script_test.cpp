// MovementScript: turning rates, the speed ramp, steering velocity and its cap, knocks with
// their real-time cooldowns and game-time steering lock, the gravity side, boxer power.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/input/input.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/health_script.h"
#include "game/fight/player_movement.h"
#include "game/state/session.h"
#include "movement_fixture.h"

namespace movement_test {
namespace {

// ---- turning ----

struct TurnCase {
  // The label goes into failure messages and, with its punctuation replaced, into the test's name,
  // so it must stay unique within the table.
  const char* stick;
  float h, v;
  // Signed: positive turns counter-clockwise. The number equals the stick's angle in degrees, so
  // pushing left asks for 180 degrees a second and pushing down for -90.
  float degreesPerSecond;
};

std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << c.stick; }

class TurningRate : public MovementFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurningRate, FollowsTheStickAngle) {
  const TurnCase& c = GetParam();
  MakeFloatingFighter();
  movement->moveSpeed = 0;  // turning only
  movement->setHV(c.h, c.v);
  // A tenth of a second of warm-up, so that the measured second starts with the turn already under
  // way.
  Frames(6);
  const float before = body->rotation();
  Frames(60);  // one second at the engine's pace
  // The difference is used without wrapping, so the left row needs a full +180. The tolerance is
  // two frames' worth of turn plus 0.05: 6.05 degrees for that row, and just 0.05 for rows that
  // must not turn.
  const float turned = body->rotation() - before;
  // The turn of the last frame may still wait for its fixed step.
  EXPECT_NEAR(turned, c.degreesPerSecond, std::fabs(c.degreesPerSecond) * 2 / 60 + 0.05f) << c.stick;
  // angleTemp holds the rate itself, not the step of one frame, so it is compared with the degrees
  // per second directly.
  EXPECT_NEAR(movement->angleTemp, c.degreesPerSecond, 1e-3f) << c.stick;
}

// Only the angle counts, not how far the stick is pushed: (0.5, 0.5) gives 45 and (-0.2, 0) still
// gives the full 180. A centred stick gives 0, the same as pushing right.
INSTANTIATE_TEST_SUITE_P(ByStickDirection, TurningRate,
                         ::testing::Values(TurnCase{"right", 1, 0, 0}, TurnCase{"up", 0, 1, 90},
                                           TurnCase{"left", -1, 0, 180}, TurnCase{"down", 0, -1, -90},
                                           TurnCase{"centred", 0, 0, 0}, TurnCase{"up-right", 0.5f, 0.5f, 45},
                                           TurnCase{"down-left", -1, -1, -135},
                                           TurnCase{"left, barely pushed", -0.2f, 0, 180}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so "left, barely pushed" becomes
                           // "left__barely_pushed". The cast matters because isalnum is undefined
                           // for negative char values.
                           std::string name = info.param.stick;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST_F(MovementFixture, SlowMotionSlowsTheTurn) {
  MakeFloatingFighter();
  movement->moveSpeed = 0;
  movement->setHV(-1, 0);
  Time::SetTimeScale(0.5f);
  // The fixed step is halved along with the time scale, so a step still takes 0.02 s of real time.
  Time::SetFixedDeltaTime(0.01f);
  Frames(6);
  const float before = body->rotation();
  Frames(60);
  // Sixty frames are one real second but half a second of game time, so 180 degrees a second turns
  // the body by 90, give or take 3.05.
  EXPECT_NEAR(body->rotation() - before, 90, 90 * 2 / 60.f + 0.05f);
}

// ---- speed ramp and steering velocity ----

TEST_F(MovementFixture, FullLeftAddsTheRampedSpeedEachFrame) {
  MakeFloatingFighter();
  movement->setHV(-1, 0);
  // With no stored speed the ramp grows by 0.1 a frame and its current value is added to the
  // velocity: 0.1, 0.2, 0.3 and 0.4 sum to 0.1, 0.3, 0.6 and 1.0. The addition is per frame and is
  // not scaled by the frame's length.
  const float expected[] = {-0.1f, -0.3f, -0.6f, -1.0f};
  for (float vx : expected) {
    Frames(1, kStep);
    EXPECT_NEAR(body->velocity().x, vx, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
  }
}

// A stick position and a starting velocity, with the velocity expected after one frame. The same
// value must still hold three frames later.
struct CapCase {
  const char* what;
  float h, v;
  Vector2 start;
  Vector2 afterOneFrame;
};

std::ostream& operator<<(std::ostream& os, const CapCase& c) { return os << c.what; }

class VelocityCap : public MovementFixture, public ::testing::WithParamInterface<CapCase> {};

// moveSpeed 10 and the ramp already at 10: an axis gets one addition while below the limit.
TEST_P(VelocityCap, AddsOnlyWhileBelowMoveSpeed) {
  const CapCase& c = GetParam();
  MakeFloatingFighter();
  // The ramp is put at its target, so the single addition is a full 10 and does not depend on how
  // many frames have run.
  movement->speedTemp = 10;
  body->SetVelocity(c.start);
  movement->setHV(c.h, c.v);
  Frames(1, kStep);
  EXPECT_NEAR(body->velocity().x, c.afterOneFrame.x, 1e-4f) << c.what;
  EXPECT_NEAR(body->velocity().y, c.afterOneFrame.y, 1e-4f) << c.what;
  Frames(3, kStep);  // past the limit now: no more additions
  EXPECT_NEAR(body->velocity().x, c.afterOneFrame.x, 1e-4f) << c.what;
  EXPECT_NEAR(body->velocity().y, c.afterOneFrame.y, 1e-4f) << c.what;
}

// Each axis is checked alone and by size, whatever the sign: 12 to the right blocks a push to the
// left. The limit is tested before the addition, so -9.5 becomes -19.5 and then stays. On the
// diagonal x is held at -10.5 while y takes the whole 10, from 2 to 12.
INSTANTIATE_TEST_SUITE_P(
    XAndY, VelocityCap,
    ::testing::Values(CapCase{"just below the limit: one more push over it", -1, 0, {-9.5f, 0}, {-19.5f, 0}},
                      CapCase{"at the limit: none", -1, 0, {-10, 0}, {-10, 0}},
                      CapCase{"over the limit the other way: none", -1, 0, {12, 0}, {12, 0}},
                      CapCase{"up, y below the limit", 0, 1, {0, 9}, {0, 19}},
                      CapCase{"diagonal, x capped, y free", -1, 1, {-10.5f, 2}, {-10.5f, 12}}));

struct RampCase {
  float storedSpeed;
  float moveSpeed;
  int frames;
  float speedTemp;
};

std::ostream& operator<<(std::ostream& os, const RampCase& c) {
  return os << "stored " << c.storedSpeed << ", moveSpeed " << c.moveSpeed << ", " << c.frames << " frames";
}

class SpeedRamp : public MovementFixture, public ::testing::WithParamInterface<RampCase> {};

TEST_P(SpeedRamp, AddsTheStoredSpeedPerFrameUpToMoveSpeed) {
  const RampCase& c = GetParam();
  // The stored speed is set before the fighter exists, so it is in place when the script starts
  // and picks it up.
  session().battle.speedVelocity = c.storedSpeed;
  MakeFloatingFighter();
  movement->moveSpeed = c.moveSpeed;
  Frames(c.frames);
  // A stored 0 counts as not set and is replaced by 0.1; any other value in the table is used as
  // it is.
  EXPECT_FLOAT_EQ(movement->speedVelocity, c.storedSpeed == 0 ? 0.1f : c.storedSpeed);
  // No stick is set in this test, so the ramp climbs even while the fighter is not being steered.
  EXPECT_NEAR(movement->speedTemp, c.speedTemp, 1e-5f);
}

// The ramp adds while it is below moveSpeed and is not clamped. With 0.6 and a target of 1 it goes
// 0.6, 1.2 and stops; with 0.5 it goes 0.5, 1.0 and stops exactly on the target.
INSTANTIATE_TEST_SUITE_P(Values, SpeedRamp,
                         ::testing::Values(RampCase{0, 10, 3, 0.3f},      // no stored speed: 0.1 a frame
                                           RampCase{0.6f, 10, 3, 1.8f},   // the first-run speed
                                           RampCase{0.6f, 1, 5, 1.2f},    // ends one increment above
                                           RampCase{0.5f, 1, 5, 1.0f}));  // lands on the target

TEST_F(MovementFixture, InRangeStopsSteeringVelocityButNotTurning) {
  MakeFloatingFighter();
  movement->setHV(-1, 0);
  Frames(1);
  movement->inranger = true;
  // Clears what the first frame's steering added, so any x velocity found later would have come
  // after inranger was set.
  body->SetVelocity({0, 0});
  const float before = body->rotation();
  Frames(30);
  EXPECT_EQ(body->velocity().x, 0);
  // Half a second at 180 degrees a second is 90 degrees; asking for more than 80 leaves room for
  // turns still waiting for a fixed step.
  EXPECT_GT(body->rotation() - before, 80);
}

TEST_F(MovementFixture, DisabledComponentDoesNotSteer) {
  MakeFloatingFighter();
  Frames(1);
  movement->SetEnabled(false);
  movement->setHV(-1, 0);
  Frames(10);
  EXPECT_EQ(body->velocity().x, 0);
  // The one frame before disabling took the ramp to 0.1. An exact match after ten more frames
  // shows that the ramp stood still too.
  EXPECT_EQ(movement->speedTemp, 0.1f);
}

// ---- knocks ----

TEST_F(MovementFixture, KnockStraightUpKeepsOnlyTheVerticalVelocityBeforeTheForce) {
  MakeFloatingFighter();
  Frames(1, kStep);
  movement->speedTemp = 5;
  body->SetVelocity({3, -4});
  // The velocity changes inside the call, while the force acts only in the next fixed step. Only
  // the part of the velocity along the knock survives, so x drops to 0 and y stays -4 although it
  // points against the push.
  movement->add_force({0, 2});
  EXPECT_NEAR(body->velocity().x, 0, 1e-5f);
  EXPECT_NEAR(body->velocity().y, -4, 1e-5f);
  EXPECT_EQ(movement->speedTemp, 0);
  Frames(1, kStep);  // the force: 100 power x 6 on mass 1 for 0.02 s
  // The force adds 12, taking y from -4 to 8. The vector {0, 2} pushes no harder than a unit
  // vector would, so only its direction counts.
  EXPECT_NEAR(body->velocity().y, -4 + 100 * 6 * 0.02f, 1e-3f);
  EXPECT_NEAR(body->velocity().x, 0, 1e-5f);
}

TEST_F(MovementFixture, KnockLocksSteeringForTimeLockControl) {
  MakeFloatingFighter();
  Frames(1);
  movement->add_force({0, 1});
  // The knock is purely vertical and x starts from 0, so any x velocity seen below can come only
  // from steering.
  body->SetVelocity({0, 0});
  movement->setHV(-1, 0);
  // The lock is 0.5 s: the checks at 0.45 s and 0.55 s sit on either side of its end.
  RunFor(0.45f);
  EXPECT_TRUE(movement->isAdded);
  EXPECT_EQ(body->velocity().x, 0);
  RunFor(0.1f);
  EXPECT_FALSE(movement->isAdded);
  // The knock counters must be back at zero when the lock ends, or the next knock would start from
  // an old count.
  EXPECT_EQ(movement->countAdd, 0);
  EXPECT_EQ(movement->countAddLate, 0);
  Frames(2);
  EXPECT_LT(body->velocity().x, 0);
}

TEST_F(MovementFixture, SecondKnockInsideTheCooldownIsIgnoredButALaterOneExtendsTheLock) {
  MakeFloatingFighter();
  Frames(1);
  // The y value tells whether a knock was accepted: a sideways knock that counts wipes it to 0,
  // one that is ignored leaves it at 3. That is why the velocity is set again before each call.
  body->SetVelocity({2, 3});
  movement->add_force({1, 0});
  EXPECT_EQ(movement->countAdd, 1);
  EXPECT_NEAR(body->velocity().y, 0, 1e-5f);

  RunFor(0.1f);
  body->SetVelocity({2, 3});
  movement->add_force({1, 0});  // 0.1 s later: no count, no velocity change, still locked
  EXPECT_EQ(movement->countAdd, 1);
  EXPECT_NEAR(body->velocity().y, 3, 1e-5f);
  EXPECT_TRUE(movement->isAdded);

  RunFor(0.3f);
  body->SetVelocity({2, 3});
  movement->add_force({1, 0});  // 0.4 s after the first: counts
  EXPECT_EQ(movement->countAdd, 2);
  EXPECT_NEAR(body->velocity().y, 0, 1e-5f);

  // The second counted knock came at 0.4 s, so the lock must outlast the 0.5 s of the first one.
  RunFor(0.15f);  // 0.55 s: a single knock would have unlocked by now
  EXPECT_TRUE(movement->isAdded);
  RunFor(0.5f);  // 1.05 s: the extended lock is over
  EXPECT_FALSE(movement->isAdded);
}

TEST_F(MovementFixture, CooldownRunsInRealTimeAndTheLockInGameTime) {
  MakeFloatingFighter();
  Time::SetTimeScale(0.5f);
  Time::SetFixedDeltaTime(0.01f);
  Frames(1);
  movement->add_force({0, 1});
  // Only 0.125 s of game time has passed here, yet the cooldown flag is already clear.
  RunFor(0.25f);
  EXPECT_FALSE(movement->delayAddForce);
  // The 0.5 s lock takes a full real second at half speed, so it must hold at 0.9 s and be gone at
  // 1.1 s.
  RunFor(0.65f);  // 0.9 s real, 0.45 s game
  EXPECT_TRUE(movement->isAdded);
  RunFor(0.2f);  // 1.1 s real, 0.55 s game
  EXPECT_FALSE(movement->isAdded);
}

TEST_F(MovementFixture, AllyPushIsHalfAKnockWithItsOwnCooldownAndNoLock) {
  // Stands in for the enemy's steering on the same object and counts the calls to switchDirection
  // instead of acting on them.
  struct Recorder : EnemyMovement {
    int switches = 0;
    void switchDirection() override { ++switches; }
  };
  MakeFloatingFighter();
  auto* enemy = movement->gameObject()->AddComponent<Recorder>();
  Frames(1, kStep);
  body->SetVelocity({3, -4});
  movement->add_force_FixAI({0, 5});
  EXPECT_NEAR(body->velocity().x, 0, 1e-5f);
  EXPECT_TRUE(movement->addForceFixAI);
  EXPECT_FALSE(movement->isAdded);
  Frames(1, kStep);
  // Half the power gives 100 / 2 x 6 x 0.02 = 6, so y goes from -4 to 2, where a full knock would
  // have reached 8.
  EXPECT_NEAR(body->velocity().y, -4 + 100 / 2.f * 6 * 0.02f, 1e-3f);

  body->SetVelocity({3, -4});
  movement->add_force_FixAI({0, 5});  // inside 0.5 s: no push, but the direction still switches
  EXPECT_NEAR(body->velocity().x, 3, 1e-5f);
  // Both calls so far asked for a switch, also the one whose push was refused: the cooldown guards
  // the push, not the change of direction.
  EXPECT_EQ(enemy->switches, 2);

  RunFor(0.5f);
  EXPECT_FALSE(movement->addForceFixAI);
  movement->add_force_FixAI({0, 5});
  EXPECT_NEAR(body->velocity().x, 0, 1e-5f);
  EXPECT_EQ(enemy->switches, 3);
}

TEST_F(MovementFixture, ReviveResetsAndALockStartedAfterItLastsItsFullTime) {
  MakeFloatingFighter();
  Frames(1);
  movement->add_force({0, 1});
  movement->add_force_FixAI({1, 0});
  RunFor(0.3f);
  movement->revivePlayer();
  EXPECT_FALSE(movement->isAdded);
  EXPECT_FALSE(movement->delayAddForce);
  EXPECT_FALSE(movement->addForceFixAI);
  EXPECT_EQ(movement->countAdd, 0);
  EXPECT_EQ(movement->speedTemp, 0);

  // This knock is accepted at once only because the revive also cleared the cooldown. Its lock
  // starts at about 0.3 s and runs to 0.8 s.
  movement->add_force({0, 1});
  RunFor(0.3f);  // 0.6 s: the lock from before the revive would have ended it here
  EXPECT_TRUE(movement->isAdded);
  // Now at 0.85 s, past the end of the new lock.
  RunFor(0.25f);
  EXPECT_FALSE(movement->isAdded);
}

// ---- gravity side ----

struct GravityFixture : MovementFixture {
  void SetUp() override {
    MovementFixture::SetUp();
    Physics2D::SetGravity({0, 0});  // bodies stay where they are put; the scale still shows
  }
  void TearDown() override {
    // Restores the shared gravity before the world is torn down.
    Physics2D::SetGravity({0, -9.81f});
    MovementFixture::TearDown();
  }
  // Checks the second limb as well, since the scale must change on each body of the fighter and
  // not only on the main one.
  void ExpectScale(float g) {
    EXPECT_EQ(body->gravityScale(), g);
    EXPECT_EQ(other->gravityScale(), g);
  }
};

TEST_F(GravityFixture, StartPutsGravityOnTheSideOfTheMainBody) {
  // The main body starts at y = 3, above the middle line, so the default gravity of 1 must become
  // -1 in the first frame without any crossing.
  MakeFighter(3);
  Frames(1);
  EXPECT_TRUE(movement->isUp);
  ExpectScale(-1);
}

TEST_F(GravityFixture, CrossingTheMiddleLineFlipsEveryBodyInThatFrame) {
  MakeFighter(-1);
  movement->gravity = 1.5f;
  Frames(1);
  ExpectScale(1.5f);
  body->SetPosition({0, 0.5f});
  Frames(1);
  EXPECT_TRUE(movement->isUp);
  ExpectScale(-1.5f);
  // Zero belongs to neither side: the fighter keeps the side it came from, so a body resting on
  // the line does not flip back and forth.
  body->SetPosition({0, 0});  // exactly on the line: no change
  Frames(2);
  ExpectScale(-1.5f);
  body->SetPosition({0, -0.5f});
  Frames(1);
  EXPECT_FALSE(movement->isUp);
  ExpectScale(1.5f);
}

TEST_F(GravityFixture, RisingUnderRealGravityFlipsAsSoonAsItIsAbove) {
  Physics2D::SetGravity({0, -9.81f});
  MakeFighter(-1);
  Frames(1);
  body->SetVelocity({0, 20});
  // The scale is checked before each frame while the body is still at or below the line, so
  // flipping too early fails as well. At 20 m/s the single metre takes a few frames; the bound of
  // 30 only keeps the loop from running on.
  for (int i = 0; i < 30 && body->position().y <= 0; ++i) {
    ExpectScale(1);
    Frames(1);
  }
  // Ends the test here if the loop ran out of frames, since the check below means nothing unless
  // the body has crossed.
  ASSERT_GT(body->position().y, 0);
  ExpectScale(-1);
}

TEST_F(GravityFixture, LockedFighterSwitchesWhenTheLockEnds) {
  MakeFighter(-1);
  Frames(1);
  movement->add_force({0, 1});
  // The body is moved across the line during the lock. The side must stay as it was at 0.4 s and
  // be caught up by 0.6 s, although no new crossing happens after the lock ends.
  body->SetPosition({0, 2});
  RunFor(0.4f);
  ExpectScale(1);
  EXPECT_FALSE(movement->isUp);
  RunFor(0.2f);
  EXPECT_FALSE(movement->isAdded);
  ExpectScale(-1);
  EXPECT_TRUE(movement->isUp);
}

// ---- boxer mode ----

struct BoxerCase {
  const char* what;
  // Whether the test sets a battle mode at all. When false, the session keeps its fresh state and
  // the boxer flag has no effect.
  bool controller;
  bool boxer;
  float power;
};

std::ostream& operator<<(std::ostream& os, const BoxerCase& c) { return os << c.what; }

class BoxerPower : public MovementFixture, public ::testing::WithParamInterface<BoxerCase> {};

TEST_P(BoxerPower, Adds200InBoxerMode) {
  const BoxerCase& c = GetParam();
  // The mode is set before the fighter is made, so it is in place when the script first runs.
  // Boxer mode then raises the fixture's power from 100 to 300.
  if (c.controller) session().mode = c.boxer ? BattleMode::TwoPlayerBoxer : BattleMode::Campaign;
  MakeFloatingFighter();
  Frames(1);
  EXPECT_EQ(movement->power, c.power) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Modes, BoxerPower,
                         ::testing::Values(BoxerCase{"no level flow", false, false, 100},
                                           BoxerCase{"normal mode", true, false, 100},
                                           BoxerCase{"boxer mode", true, true, 300}));

// ---- steering sources ----

// The fighter's stick source is made after its MovementScript, as in the prefabs; the first
// frame's input must move the body in that same frame.
enum class Source { Player, PlayerTwo, Enemy };
struct SourceCase {
  const char* name;
  Source source;
  // The first frame's ramp is 0.1, so the value is 0.1 times the stick's direction: positive to
  // the right, negative to the left.
  float expectedX;  // the first frame's steering velocity along x
};
std::ostream& operator<<(std::ostream& os, const SourceCase& c) { return os << c.name; }

class SteeringSourceOrder : public MovementFixture, public ::testing::WithParamInterface<SourceCase> {
  void TearDown() override {
    // Axis sources set by a test stay in the shared input state, so they are dropped here before
    // the next test reads an axis.
    Input::Reset();
    MovementFixture::TearDown();
  }
};

TEST_P(SteeringSourceOrder, FirstFramesInputMovesTheBodyInThatFrame) {
  const SourceCase& c = GetParam();
  MakeFighter(-5, c.source == Source::Enemy ? "Enemy" : "Player");
  // The floating helper takes no tag, so gravity is switched off by hand to keep the bodies from
  // falling.
  movement->gravity = 0;
  GameObject* root = movement->gameObject();
  switch (c.source) {
    case Source::Player:
      Input::SetAxisSource("Horizontal", "script", 1);
      // Added after the MovementScript on purpose. If the stick were read only after the movement
      // had run, the velocity would still be 0 when this single frame ends.
      root->AddComponent<PlayerMovement>()->movement = movement;
      break;
    case Source::PlayerTwo:
      Input::SetAxisSource("Horizontal2", "script", 1);
      root->AddComponent<PlayerNumberTwoMovement>()->movement = movement;
      break;
    case Source::Enemy: {
      // The player's fighter 20 m to the right: the enemy's first frame backs off (left).
      GameObject* player = world->CreateGameObject("PlayerFighter");
      player->tag = "Player";
      player->AddComponent<HealthScript>();
      // The enemy's reaction depends on the distance between this point and its own CenterPoint,
      // here 20 m along x at equal height.
      world->CreateGameObject("FollowPoint", player->transform())->transform()->SetPosition({20, -5});
      world->CreateGameObject("CenterPoint", root->transform())->transform()->SetPosition({0, -5});
      root->AddComponent<EnemyMovement>()->movement = movement;
      break;
    }
  }
  Frames(1, kStep);
  EXPECT_NEAR(body->velocity().x, c.expectedX, 1e-4f) << c.name;
}

// These names go to GoogleTest unchanged, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BySource, SteeringSourceOrder,
                         ::testing::Values(SourceCase{"player", Source::Player, 0.1f},
                                           SourceCase{"second_player", Source::PlayerTwo, 0.1f},
                                           SourceCase{"enemy", Source::Enemy, -0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementFixture, SourceSteersOncePerFrameAndStillRunsWhileTheMovementIsOff) {
  MakeFighter(-5, "Enemy");
  GameObject* root = movement->gameObject();
  GameObject* player = world->CreateGameObject("PlayerFighter");
  player->tag = "Player";
  player->AddComponent<HealthScript>();
  Transform* follow = world->CreateGameObject("FollowPoint", player->transform())->transform();
  follow->SetPosition({20, -5});
  world->CreateGameObject("CenterPoint", root->transform())->transform()->SetPosition({0, -5});
  auto* ai = root->AddComponent<EnemyMovement>();
  ai->movement = movement;
  Frames(2);
  // From here on the movement no longer runs, so a fresh distance can come only from the enemy's
  // own update.
  movement->SetEnabled(false);  // a dead fighter's AI keeps measuring
  follow->SetPosition({10, -5});
  Frames(1);
  // The point moved from 20 to 10 while the movement was off; a reading still at 20 would mean the
  // AI had stopped with it.
  EXPECT_NEAR(ai->distance, 10, 1e-4f);
}

// ---- bad scene data ----

TEST_F(MovementFixture, WithoutAMainBodyItReportsAndCarriesOn) {
  MakeFighter();
  // Removed before the first frame, so the script starts up without a main body as well as running
  // without one.
  movement->rigi2d = nullptr;
  movement->setHV(-1, 0);
  Frames(3);
  movement->add_force({1, 0});
  movement->add_force_FixAI({1, 0});
  movement->checkGravity();
  // A full second outlasts the 0.5 s lock and push cooldown, so whatever ends them also runs with
  // no main body.
  RunFor(1);
  // The error has to name both the object and the empty field, so that whoever edits the scene can
  // find it.
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"Fighter", "rigi2d"}));
}

}  // namespace
}  // namespace movement_test
