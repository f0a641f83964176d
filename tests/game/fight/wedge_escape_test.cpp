// A computer fighter that stays put while the fight runs climbs out: up off its floor toward
// the middle line and sideways, toward the middle of the arena first and the other way next,
// its limbs with it; knocks and bumps during the climb neither lock its steering nor stop it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/physics/box_collider2d.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/health_script.h"
#include "game/state/session.h"
#include "movement_fixture.h"

namespace movement_test {
namespace {

struct WedgeFixture : MovementFixture {
  // The enemy's main body at `at`, pinned (static) until Release(); its target 6 m above it
  // (backing off or swerving from there pushes it into its floor).
  void MakePinnedEnemy(Vector2 at) {
    MakeFighter(at.y, "Enemy");
    GameObject* root = movement->gameObject();
    root->transform()->SetPosition({at.x, 0});
    body->SetPosition(at);
    body->SetBodyType(RigidbodyType2D::Static);
    movement->moveSpeed = 12;
    GameObject* player = world->CreateGameObject("PlayerFighter");
    player->tag = "Player";
    target = player->AddComponent<HealthScript>();
    follow = world->CreateGameObject("FollowPoint", player->transform())->transform();
    follow->SetPosition({at.x, at.y + 6});
    World::ConstructionScope scope(*world);
    world->CreateGameObject("CenterPoint", root->transform())->transform()->SetPosition(at);
    ai = root->AddComponent<EnemyMovement>();
    ai->movement = movement;
    session().ui.isJS = true;  // the fight runs
  }
  void Release() { body->SetBodyType(RigidbodyType2D::Dynamic); }
  Vector2 Input() const { return {movement->h, movement->v}; }

  EnemyMovement* ai = nullptr;
  HealthScript* target = nullptr;
  Transform* follow = nullptr;
};

void ExpectDirection(Vector2 got, Vector2 want, const char* what) {
  const Vector2 w = want.normalized();
  EXPECT_NEAR(got.x, w.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, w.y, 1e-4f) << what;
}

struct EscapeCase {
  const char* where;
  Vector2 at;
  Vector2 first, second;  // the way out of the first and of the second escape in a row
};

std::ostream& operator<<(std::ostream& os, const EscapeCase& c) { return os << c.where; }

class WedgeEscape : public WedgeFixture, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(WedgeEscape, ClimbsTowardTheMiddleThenTheOtherWay) {
  const EscapeCase& c = GetParam();
  MakePinnedEnemy(c.at);
  Frames(2);
  RunFor(EnemyMovement::kWedgedSeconds - 0.2f);
  EXPECT_FALSE(ai->escaping()) << "not yet";
  RunFor(0.3f);
  ASSERT_TRUE(ai->escaping()) << c.where;
  ExpectDirection(Input(), c.first, "first escape");
  EXPECT_GE(movement->speedTemp, movement->moveSpeed * EnemyMovement::kEscapeStartSpeed) << "starts at speed";
  RunFor(EnemyMovement::kEscapeSeconds - 0.2f);
  ExpectDirection(Input(), c.first, "the first climb holds its way");
  RunFor(0.3f);
  ASSERT_TRUE(ai->escaping()) << "still pinned: the next try follows at once";
  ExpectDirection(Input(), c.second, "second escape");
  RunFor(EnemyMovement::kEscapeSeconds);
  ExpectDirection(Input(), c.first, "third escape: back to the first way");
}

TEST_F(WedgeFixture, AFreedFighterWaitsTheWholeStillnessAgain) {
  MakePinnedEnemy({10, -12});
  Frames(2);
  RunFor(EnemyMovement::kWedgedSeconds + 0.1f);
  ASSERT_TRUE(ai->escaping());
  body->SetPosition({10, -12 + EnemyMovement::kBodyLength * 2});  // it got out
  Frames(1);
  RunFor(EnemyMovement::kEscapeSeconds + 0.1f);
  EXPECT_FALSE(ai->escaping()) << "out: no next try straight away";
  RunFor(EnemyMovement::kWedgedSeconds - EnemyMovement::kEscapeSeconds);
  ASSERT_TRUE(ai->escaping()) << "still again for the whole time: a new climb";
  ExpectDirection(Input(), {-1, 1}, "a first try again, toward the middle");
}

INSTANTIATE_TEST_SUITE_P(ByPlace, WedgeEscape,
                         ::testing::Values(EscapeCase{"floor_right_half", {10, -12}, {-1, 1}, {1, 1}},
                                           EscapeCase{"floor_left_half", {-10, -12}, {1, 1}, {-1, 1}},
                                           EscapeCase{"ceiling_right_half", {20, 12}, {-1, -1}, {1, -1}}),
                         [](const auto& info) { return std::string(info.param.where); });

TEST_F(WedgeFixture, ClimbsOutThroughKnocksAndBumps) {
  MakePinnedEnemy({10, -12});
  GameObject* floor = world->CreateGameObject("Floor");
  floor->transform()->SetPosition({0, -14});
  floor->AddComponent<BoxCollider2D>()->SetSize({60, 2});  // its top just under the body
  Frames(2);
  RunFor(EnemyMovement::kWedgedSeconds + 0.1f);
  ASSERT_TRUE(ai->escaping());
  Release();
  const Vector2 from = body->position();
  const Vector2 limbFrom = other->position();
  // The body on top of it knocks it into the floor as it lifts (a knock locks a fighter's
  // steering and stops its speed ramp), and its weapon scrapes the floor every frame (a bump
  // that stops it and makes it swerve).
  movement->add_force({0, -1});
  for (int i = 0; i < 30; ++i) {
    movement->add_force_FixAI({0, 1});
    Frames(1);
  }
  const Vector2 moved = body->position() - from;
  EXPECT_GT(moved.magnitude(), EnemyMovement::kBodyLength) << "half a second of climbing frees it";
  EXPECT_LT(moved.x, 0) << "toward the middle";
  EXPECT_GT(moved.y, 0) << "off its floor";
  EXPECT_GT(other->position().y - limbFrom.y, 1) << "the whole body gets up, not the main body alone";
}

TEST_F(WedgeFixture, OnlyAFightThatRunsCounts) {
  struct Case {
    const char* what;
    bool fightRuns, targetDead;
    float timeScale;
  } cases[] = {{"before GO", false, false, 1}, {"target dead", true, true, 1}, {"paused", true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.reset();
    world = std::make_unique<World>();
    MakePinnedEnemy({10, -12});
    session().ui.isJS = c.fightRuns;
    target->deathed = c.targetDead;
    Time::SetTimeScale(c.timeScale);
    Frames(2);
    RunFor(EnemyMovement::kWedgedSeconds * 2);
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_FALSE(ai->escaping());
  }
}

TEST_F(WedgeFixture, AFighterThatMovesNeverEscapes) {
  MakePinnedEnemy({10, -12});
  Release();
  movement->gravity = 0;
  movement->checkGravity();
  follow->SetPosition({-200, -12});  // a long chase along the floor
  Frames(2);
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    ASSERT_FALSE(ai->escaping()) << "frame " << i;
  }
}

}  // namespace
}  // namespace movement_test
