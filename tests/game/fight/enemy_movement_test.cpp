// EnemyMovement: chase, back off in range, the swerve and its rest, the stall swerve, boxer
// mode, a dead target, and that its input reaches the movement in the frame it is computed.
#include "game/fight/enemy_movement.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/flow/gui_manager.h"
#include "game/state/session.h"

namespace game {
namespace {

using namespace engine;

constexpr float kTol = 1e-4f;

// The player's fighter (a root with its health and "FollowPoint") and one enemy (a root with
// "CenterPoint", MovementScript and EnemyMovement). No bodies: the AI only reads points.
class EnemyMovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    // The session is reset before the world is made, so a test can still set the battle mode
    // between here and the AI's start.
    session().battle = {};
    session().ui = {};
    GUIManager::Instance = nullptr;
    ResetSession();
    world = std::make_unique<World>();
  }
  void TearDown() override {
    // The world goes first, so none of its components is alive while the shared state they read is
    // being reset.
    world.reset();
    Time::SetTimeScale(1);
    GUIManager::Instance = nullptr;
    ResetSession();
    Debug::SetEchoToStderr(true);
  }

  // The boxer flag is read when the AI starts, from the session.
  void BoxerScene() { session().mode = BattleMode::TwoPlayerBoxer; }

  // Player's target point at `target`, the enemy's centre at `centre`.
  void Make(Vector2 target, Vector2 centre = {0, 0}, float range = 4) {
    GameObject* player = world->CreateGameObject("Player");
    player->tag = "Player";
    player->transform()->SetPosition(target);
    // The point gets no offset of its own, so it sits on the player's root at `target`. A test
    // that must tell the two apart moves it away afterwards.
    follow = world->CreateGameObject("FollowPoint", player->transform())->transform();
    playerHealth = player->AddComponent<HealthScript>();

    GameObject* enemy = world->CreateGameObject("Enemy");
    enemy->tag = "Enemy";
    // From here to the end of Make the fighter is built inside one scope, so its centre point,
    // movement and range are all in place when the scope closes.
    World::ConstructionScope scope(*world);
    centrePoint = world->CreateGameObject("CenterPoint", enemy->transform())->transform();
    centrePoint->SetPosition(centre);
    movement = enemy->AddComponent<MovementScript>();  // made first, as in the prefab
    ai = enemy->AddComponent<EnemyMovement>();
    ai->movement = movement;
    ai->rangeAttack = range;
  }

  // What the AI last wrote into the movement. A frozen AI leaves the old value here, so an
  // unchanged input does not mean that it was computed again.
  Vector2 Input() const { return {movement->h, movement->v}; }
  void Frames(int n) { world->Frames(n); }
  void RunFor(float seconds) { world->RunFor(seconds); }

  Debug::Capture log;
  std::unique_ptr<World> world;
  // The world owns everything these point to; they dangle once TearDown resets it.
  Transform* follow = nullptr;
  Transform* centrePoint = nullptr;
  HealthScript* playerHealth = nullptr;
  MovementScript* movement = nullptr;
  EnemyMovement* ai = nullptr;
};

void ExpectInput(Vector2 got, Vector2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
}

// Steering uses the range flag from before this frame's measurement. The target at (9, 12) is 15
// away in direction (0.6, 0.8), so the first frame backs off along the negative of that while the
// flag turns false, and the second frame chases.
TEST_F(EnemyMovementTest, FirstFrameBacksOffThenChases) {
  Make({3 * 3, 4 * 3});  // 15 away: out of range, but the AI starts out "in range"
  Frames(1);
  ExpectInput(Input(), {-0.6f, -0.8f}, "first frame");
  EXPECT_FALSE(ai->inRanger);
  EXPECT_NEAR(ai->distance, 15, kTol);
  Frames(1);
  ExpectInput(Input(), {0.6f, 0.8f}, "chasing");
}

TEST_F(EnemyMovementTest, ExactlyAtTheRangeCountsAsInRange) {
  Make({3, 4}, {0, 0}, /*range=*/5);
  Frames(3);
  EXPECT_TRUE(ai->inRanger);
  ExpectInput(Input(), {-0.6f, -0.8f}, "backing off at exactly the range");
  // The distance is still 5, now just over the range. Two frames are needed: one to clear the
  // flag, one to steer by it.
  ai->rangeAttack = 4.999f;
  Frames(2);
  ExpectInput(Input(), {0.6f, 0.8f}, "chasing just beyond it");
}

struct PhaseCase {
  const char* name;
  Vector2 target;   // from the centre point
  float atSeconds;  // real time since the swerve began
  Vector2 input;
};
std::ostream& operator<<(std::ostream& os, const PhaseCase& c) { return os << c.name; }

class SwervePhases : public EnemyMovementTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(SwervePhases, SteersByPhase) {
  const PhaseCase& c = GetParam();
  // Scaling keeps the direction and only adds distance: (3, 4) becomes (12, 16), 20 away, and
  // still steers along (0.6, 0.8).
  Make(c.target * 4, {0, 0}, /*range=*/1);  // far out of range
  // Gets past the opening frame that backs off, so the swerve starts from a plain chase.
  Frames(2);
  ai->switchDirection();
  RunFor(c.atSeconds);
  ExpectInput(Input(), c.input, c.name);
}

// The mirrored phase flips the smaller component of the chase direction: (0.6, 0.8) becomes (-0.6,
// 0.8), and (0.8, 0.6) becomes (0.8, -0.6). On a tie y is flipped. The backward phase negates
// both, and the rest chases as usual.
INSTANTIATE_TEST_SUITE_P(ByPhase, SwervePhases,
                         ::testing::Values(PhaseCase{"backward", {3, 4}, 0.2f, {-0.6f, -0.8f}},
                                           PhaseCase{"mirrored_y_dominant", {3, 4}, 1.0f, {-0.6f, 0.8f}},
                                           PhaseCase{"mirrored_x_dominant", {4, 3}, 1.0f, {0.8f, -0.6f}},
                                           PhaseCase{
                                               "mirrored_diagonal_flips_y", {1, 1}, 1.0f, {0.70710678f, -0.70710678f}},
                                           PhaseCase{"resting_chases", {3, 4}, 2.0f, {0.6f, 0.8f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// switchDirec holds during the swerve, moveBackward and move90 mark its two phases, and
// blockSwitch lasts from the start of the swerve to the end of the rest. A new swerve is refused
// for as long as blockSwitch is set, about 5.5 s in all.
TEST_F(EnemyMovementTest, NoNewSwerveDuringASwerveOrItsRest) {
  Make({30, 40}, {0, 0}, 1);
  Frames(2);
  ai->switchDirection();
  EXPECT_TRUE(ai->switchDirec && ai->moveBackward && ai->blockSwitch);
  RunFor(0.7f);  // mirrored phase
  ai->switchDirection();
  EXPECT_TRUE(ai->move90) << "a second call does not restart the swerve";
  EXPECT_FALSE(ai->moveBackward);
  RunFor(1.0f);  // 1.7 s: resting
  EXPECT_FALSE(ai->switchDirec);
  EXPECT_TRUE(ai->blockSwitch);
  ai->switchDirection();
  EXPECT_FALSE(ai->switchDirec) << "refused while resting";
  RunFor(3.7f);  // 5.4 s: still resting
  ai->switchDirection();
  EXPECT_FALSE(ai->switchDirec);
  RunFor(0.2f);  // 5.6 s: the rest is over
  EXPECT_FALSE(ai->blockSwitch);
  ai->switchDirection();
  EXPECT_TRUE(ai->switchDirec && ai->moveBackward);
}

// At a scale of 0.1 these 0.6 s are only 0.06 s of game time, so a swerve timed in game time would
// still be in its backward phase.
TEST_F(EnemyMovementTest, SwerveRunsInRealTime) {
  Make({30, 40}, {0, 0}, 1);
  Frames(2);
  Time::SetTimeScale(0.1f);
  ai->switchDirection();
  RunFor(0.6f);
  Time::SetTimeScale(1);
  EXPECT_TRUE(ai->move90) << "slow motion does not stretch the backward phase";
}

// The fighter is hidden 0.2 s into the backward phase and for longer than a swerve and its rest
// take. Left-over flags would show as an input of (-0.6, -0.8) or as a refused second swerve.
TEST_F(EnemyMovementTest, HiddenMidSwerveSwervesAgainOnceShown) {
  Make({30, 40}, {0, 0}, 1);
  Frames(2);
  ai->switchDirection();
  RunFor(0.2f);
  ai->gameObject()->SetActive(false);
  RunFor(6);
  ai->gameObject()->SetActive(true);
  Frames(2);
  ExpectInput(Input(), {0.6f, 0.8f}, "chases, not stuck mid-swerve");
  ai->switchDirection();
  EXPECT_TRUE(ai->switchDirec);
}

TEST_F(EnemyMovementTest, BoxerFirstFrameSwervesAndHoldsTheSteeringVelocity) {
  // Has to come before the first frame, since the mode is read only when the AI starts.
  BoxerScene();
  Make({3, 4}, {0, 0}, /*range=*/6);
  Frames(1);
  EXPECT_TRUE(ai->modeBoxer);
  EXPECT_TRUE(ai->switchDirec) << "in range at the start: a swerve";
  ExpectInput(Input(), {0, 0}, "no input in the frame the swerve starts");
  EXPECT_TRUE(movement->inranger);
  Frames(1);
  ExpectInput(Input(), {-0.6f, -0.8f}, "then the backward phase");
}

TEST_F(EnemyMovementTest, BoxerTargetsTheRootNotTheFollowPoint) {
  BoxerScene();
  Make({3, 4}, {0, 0}, 1);
  // Measured to this point the distance would be 0, so the 5 below can only come from the root.
  follow->SetPosition({0, 0});  // on the enemy's centre
  Frames(1);
  EXPECT_EQ(ai->transPlayer.get(), follow->parent());
  EXPECT_NEAR(ai->distance, 5, kTol) << "measured to the player's root";
}

TEST_F(EnemyMovementTest, OutsideBoxerModeTheMovementsInRangeFlagIsLeftAlone) {
  Make({3, 4}, {0, 0}, 6);
  Frames(3);
  EXPECT_TRUE(ai->inRanger);
  EXPECT_FALSE(movement->inranger);
  EXPECT_FALSE(ai->switchDirec) << "being in range swerves in boxer mode only";
}

TEST_F(EnemyMovementTest, DeadTargetFreezesTheLastInput) {
  Make({30, 40});
  Frames(2);
  ExpectInput(Input(), {0.6f, 0.8f}, "chasing");
  playerHealth->deathed = true;
  // A living target here would turn the input to (-0.6, -0.8). The distance follows the move to
  // 100 but the input does not, so death stops the steering and not the measuring.
  follow->SetPosition({-60, -80});
  Frames(3);
  ExpectInput(Input(), {0.6f, 0.8f}, "the last input stays");
  EXPECT_NEAR(ai->distance, 100, kTol) << "the range is still measured";
}

TEST_F(EnemyMovementTest, StartRunsOnce) {
  Make({30, 40});
  ai->Start();
  EXPECT_TRUE(ai->callStart);
  Transform* first = ai->transPlayer;
  // A decoy with its own "FollowPoint" takes over the "Player" tag, so a Start that searched again
  // would end up with a different target.
  GameObject* other = world->CreateGameObject("Other");
  world->CreateGameObject("FollowPoint", other->transform());
  GameObject::FindWithTag("Player")->tag = "Untagged";
  other->tag = "Player";
  ai->Start();
  EXPECT_EQ(ai->transPlayer.get(), first) << "the second call changes nothing";
}

TEST_F(EnemyMovementTest, WithoutAPlayerNothingSteersAndTheFighterIsNamed) {
  GameObject* loner = world->CreateGameObject("Loner");
  world->CreateGameObject("CenterPoint", loner->transform());
  movement = loner->AddComponent<MovementScript>();
  ai = loner->AddComponent<EnemyMovement>();
  ai->movement = movement;
  Frames(3);
  ExpectInput(Input(), {0, 0}, "no target");
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"EnemyMovement", "Loner", "no player's fighter"}));
}

// Nothing moves in this world, so the distance stays at 50 and the chase makes no progress. The
// two waits end 0.2 s before and about 0.2 s after the stall limit.
TEST_F(EnemyMovementTest, StalledChaseSwerves) {
  Make({30, 40});
  Frames(2);
  RunFor(EnemyMovement::kStallSeconds - 0.2f);
  EXPECT_FALSE(ai->switchDirec) << "not yet";
  RunFor(0.4f);
  EXPECT_TRUE(ai->switchDirec) << "no step closer in 3 s: a swerve";
}

// The stall is counted in game time, unlike the swerve: more than kStallSeconds of real time
// passes at scale 0 and adds nothing. The two frames after it would let a wrongly counted stall
// show.
TEST_F(EnemyMovementTest, PausedBattleDoesNotCountAsAStall) {
  Make({30, 40});
  Frames(2);
  Time::SetTimeScale(0);
  RunFor(EnemyMovement::kStallSeconds + 1);
  Time::SetTimeScale(1);
  Frames(2);
  EXPECT_FALSE(ai->switchDirec);
}

// The enemy's centre is at the origin, so each step shortens the distance by 0.1%. After 480
// frames it has gone from 50 to about 31, still far outside the range of 4.
TEST_F(EnemyMovementTest, ChaseThatGetsCloserDoesNotSwerve) {
  Make({30, 40});
  Frames(2);
  for (int i = 0; i < 8 * 60; ++i) {
    const Vector2 p = follow->position();
    follow->SetPosition(p * 0.999f);  // 5 cm a frame toward the enemy
    Frames(1);
  }
  // Checked instead of switchDirec because it stays set through the rest, so it would also betray
  // a swerve that had already ended.
  EXPECT_FALSE(ai->blockSwitch);
  EXPECT_FALSE(ai->inRanger);
}

}  // namespace
}  // namespace game
