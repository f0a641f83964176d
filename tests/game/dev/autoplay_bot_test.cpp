// The autoplay bot's steering: toward the nearest living enemy, away once in range, swerves
// now and then from its own seeded generator; the newcomer's late keys; and the component,
// which only writes axes.
#include "game/dev/autoplay_bot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/fighter_root.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/dev/battle_run.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/fight/player_movement.h"
#include "game/fight/setup_script.h"
#include "game/fight/type_attack.h"

namespace {

using namespace engine;
using namespace game;

float AngleBetween(Vector2 a, Vector2 b) {
  return std::acos(std::clamp(Vector2::Dot(a.normalized(), b.normalized()), -1.f, 1.f)) * Mathf::Rad2Deg;
}

// No swerve and no flanking for a long while: the plain approach and retreat.
AutoplayBotSettings Steady() {
  AutoplayBotSettings s;
  s.swerveGapMin = s.swerveGapMax = 1000;
  s.stallSeconds = 1000;
  return s;
}

// The newcomer: a fixed look every 0.3 s, so the tests step it like frames.
NewcomerSettings EveryLook() {
  NewcomerSettings s;
  s.decideGapMin = s.decideGapMax = 0.3f;
  return s;
}

TEST(NewcomerBrain, PressesOnlyTheEightKeyDirections) {
  // Straight at the target, but rounded to keys: a shallow angle is one key, a steep diagonal two.
  const struct {
    Vector2 target;
    Vector2 keys;
  } cases[] = {{{10, 1}, {1, 0}}, {{10, 9}, {1, 1}}, {{-2, -10}, {0, -1}}, {{-8, 7}, {-1, 1}}, {{0, 0.f}, {0, 0}}};
  for (const auto& c : cases) {
    NewcomerBrain fresh(3, EveryLook());
    Vector2 stick;
    for (double t = 0; t < 1.0; t += 1.0 / 60) stick = fresh.Steer(t, {0, 0}, c.target);
    EXPECT_EQ(stick, c.keys) << c.target.x << ", " << c.target.y;
  }
}

TEST(NewcomerBrain, ActsOnWhatItSawAReactionTimeAgo) {
  NewcomerBrain brain(5, EveryLook());
  double t = 0;
  Vector2 stick;
  for (; t < 1.0; t += 1.0 / 60) stick = brain.Steer(t, {0, 0}, Vector2{10, 0});
  EXPECT_EQ(stick, Vector2(1, 0));
  // The enemy jumps to the left: for the reaction time the newcomer still runs right.
  const double jumped = t;
  double turnedAt = -1;
  for (; t < jumped + 2; t += 1.0 / 60) {
    stick = brain.Steer(t, {0, 0}, Vector2{-10, 0});
    if (stick.x < 0 && turnedAt < 0) turnedAt = t;
  }
  ASSERT_GE(turnedAt, 0) << "it never turned";
  EXPECT_GE(turnedAt - jumped, brain.settings().reactionSeconds - 1e-6);
  EXPECT_LE(turnedAt - jumped, brain.settings().reactionSeconds + 0.3 + 2.0 / 60) << "one look after it saw it";
}

TEST(NewcomerBrain, MashesAKeyWhenItGetsNowhereAndNeverWithoutATarget) {
  NewcomerBrain brain(7, EveryLook());
  double t = 0;
  bool mashed = false;
  Vector2 stick;
  for (; t < 10; t += 1.0 / 60) {
    stick = brain.Steer(t, {0, 0}, Vector2{10, 0});  // pinned: never a step closer
    if (brain.mashing()) {
      mashed = true;
      EXPECT_GE(t, brain.settings().stuckSeconds) << "not before it has been stuck that long";
      EXPECT_TRUE(std::fabs(stick.x) == 1 || std::fabs(stick.y) == 1) << "a key, not a stick angle";
    }
  }
  EXPECT_TRUE(mashed);
  NewcomerBrain alone(7, EveryLook());
  for (t = 0; t < 10; t += 1.0 / 60) EXPECT_EQ(alone.Steer(t, {0, 0}, std::nullopt), Vector2()) << t;
}

TEST(BotProfiles, ByNameAndNothingElse) {
  EXPECT_NE(dynamic_cast<NewcomerBrain*>(MakeBotBrain("newcomer", 1).get()), nullptr);
  EXPECT_NE(dynamic_cast<AutoplayBrain*>(MakeBotBrain("skilled", 1).get()), nullptr);
  EXPECT_TRUE(IsBotProfile("newcomer"));
  EXPECT_FALSE(IsBotProfile("Newcomer"));
  EXPECT_FALSE(IsBotProfile(""));
}

TEST(AutoplayBrain, FullStickTowardTheTargetWhileOutOfRange) {
  AutoplayBrain brain(1, Steady());
  const Vector2 stick = brain.Steer(0, {0, 0}, Vector2{6, 8});
  EXPECT_NEAR(stick.x, 0.6f, 1e-5f);
  EXPECT_NEAR(stick.y, 0.8f, 1e-5f);
  EXPECT_FALSE(brain.retreating());
}

TEST(AutoplayBrain, BacksOffForAMomentOnceInRangeThenComesBack) {
  AutoplayBrain brain(1, Steady());
  const Vector2 target{2, 0};  // inside the 3.5 m range
  EXPECT_LT(brain.Steer(0, {0, 0}, target).x, -0.99f);
  EXPECT_TRUE(brain.retreating());
  EXPECT_LT(brain.Steer(0.5, {-3, 0}, target).x, -0.99f) << "keeps backing off for 0.6 s even out of range";
  EXPECT_GT(brain.Steer(0.7, {-3, 0}, target).x, 0.99f) << "then heads back in";
}

TEST(AutoplayBrain, NoTargetMeansStickCentred) {
  AutoplayBrain brain(1);
  EXPECT_EQ(brain.Steer(0, {0, 0}, std::nullopt), Vector2(0, 0));
}

TEST(AutoplayBrain, SwervesNowAndThenAndReplaysWithItsSeed) {
  auto run = [](uint64_t seed) {
    AutoplayBotSettings settings;
    settings.stallSeconds = 1000;  // the target never comes closer here
    AutoplayBrain brain(seed, settings);
    std::vector<Vector2> sticks;
    for (int frame = 0; frame < 60 * 30; ++frame) sticks.push_back(brain.Steer(frame / 60.0, {0, 0}, Vector2{20, 0}));
    return sticks;
  };
  const std::vector<Vector2> a = run(5), again = run(5), other = run(6);
  EXPECT_EQ(a, again);
  EXPECT_NE(a, other);
  int swerveFrames = 0, swerves = 0;
  bool inSwerve = false;
  for (Vector2 s : a) {
    const bool off = AngleBetween(s, {1, 0}) > 30;
    swerveFrames += off;
    swerves += off && !inSwerve;
    inSwerve = off;
    EXPECT_NEAR(s.magnitude(), 1, 1e-4f) << "always a full stick";
  }
  // 30 s with a swerve every 1.5–4 s, each 0.4 s long.
  EXPECT_GE(swerves, 30 / 5);
  EXPECT_LE(swerves, 30 / 1.5 + 1);
  EXPECT_NEAR(swerveFrames / double(swerves), 0.4 * 60, 1.5);
}

TEST(AutoplayBrain, WhenItStopsGettingCloserItBacksOffAndComesFromAbove) {
  AutoplayBotSettings settings = Steady();
  settings.stallSeconds = 2.5f;
  AutoplayBrain brain(1, settings);
  const Vector2 self{0, -10}, target{10, -10};  // pushed back every time: no step closer
  double t = 0;
  for (; t < 2.5; t += 1 / 60.0) EXPECT_GT(brain.Steer(t, self, target).x, 0.99f);
  EXPECT_LT(brain.Steer(t, self, target).x, -0.99f) << "stuck: back off first";
  EXPECT_TRUE(brain.retreating());
  t += settings.retreatSeconds;
  const Vector2 aim = brain.Steer(t, self, target);
  EXPECT_TRUE(brain.flanking());
  EXPECT_NEAR(aim.x, Vector2(10, 6).normalized().x, 1e-4f) << "then at a point above the target";
  EXPECT_NEAR(aim.y, Vector2(10, 6).normalized().y, 1e-4f);
  t += settings.flankSeconds;
  EXPECT_GT(brain.Steer(t, self, target).x, 0.99f) << "then straight at it again";
  EXPECT_FALSE(brain.flanking());
}

TEST(AutoplayBrain, GettingCloserIsNoStall) {
  AutoplayBotSettings settings = Steady();
  settings.stallSeconds = 2.5f;
  AutoplayBrain brain(1, settings);
  for (double t = 0; t < 10; t += 1 / 60.0) {
    const Vector2 self{static_cast<float>(-60 + 5 * t), 10};  // 5 m/s toward the target
    brain.Steer(t, self, Vector2{0, 10});
    ASSERT_FALSE(brain.retreating() || brain.flanking()) << t;
  }
}

TEST(AutoplayBrain, OnTheCeilingItFlanksFromBelow) {
  AutoplayBotSettings settings = Steady();
  settings.stallSeconds = 1;
  AutoplayBrain brain(1, settings);
  const Vector2 self{0, 10}, target{10, 10};
  double t = 0;
  for (; t < 1 + settings.retreatSeconds + 0.05; t += 1 / 60.0) brain.Steer(t, self, target);
  ASSERT_TRUE(brain.flanking());
  EXPECT_LT(brain.Steer(t, self, target).y, 0);
}

TEST(AutoplayBrain, KeepsTheWholeBodyClearOfWhatCuts) {
  // Near a hazard it never heads at it and moves the main body away; the limbs hang toward the
  // floor it falls to (down below the middle line, up above it). Far from it nothing changes.
  const BotHazard spikesBelow{{-2, -9.5f}, {2, -9.5f}, {0, -9.5f}, 0.3f, false};
  const BotHazard spikesAbove{{-2, 9.5f}, {2, 9.5f}, {0, 9.5f}, 0.3f, false};
  const BotHazard sawBehind{{-6, -6}, {-2, -6}, {-2, -6}, 1.45f, true};
  const BotHazard farAway{{40, 40}, {50, 40}, {40, 40}, 1.45f, true};
  const struct {
    const char* what;
    Vector2 self, target;
    BotHazard hazard;
    Vector2 away;  // the way it must move (no part of the stick against it)
  } cases[] = {
      {"backing off from a target in range, a saw behind", {0, -6}, {2, -6}, sawBehind, {1, 0}},
      {"spikes under its feet on the floor side", {0, -6}, {10, -6}, spikesBelow, {0, 1}},
      {"spikes over its feet on the ceiling side", {0, 6}, {10, 6}, spikesAbove, {0, -1}},
  };
  for (const auto& c : cases) {
    AutoplayBrain brain(1, Steady());
    brain.SeeHazards({c.hazard});
    const Vector2 stick = brain.Steer(0, c.self, c.target);
    EXPECT_GT(Vector2::Dot(stick, c.away), 0.3f) << c.what;
    EXPECT_NEAR(stick.magnitude(), 1, 1e-4f) << c.what;
  }
  AutoplayBrain plain(1, Steady()), seeing(1, Steady());
  seeing.SeeHazards({farAway, spikesAbove});
  EXPECT_EQ(seeing.Steer(0, {0, -6}, Vector2{10, -2}), plain.Steer(0, {0, -6}, Vector2{10, -2}));
}

// A fighter root with the components the bot reads; its main body at `at`.
HealthScript* MakeFighter(World& w, bool player, Vector2 at) {
  HealthScript* health = game::testing::MakeFighterRoot(w, player, at);
  if (player) {
    World::ConstructionScope scope(w);
    health->gameObject()->AddComponent<PlayerMovement>()->movement = health->movement;
  }
  return health;
}

class AutoplayBotWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Random::InitState(3);
  }
  void TearDown() override { Input::Reset(); }
  World world;
};

TEST_F(AutoplayBotWorld, TargetsTheNearestLivingEnemyOnly) {
  MakeFighter(world, true, {0, 0});
  HealthScript* nearDead = MakeFighter(world, false, {4, 0});
  MakeFighter(world, false, {0, 10});
  MakeFighter(world, false, {-20, 0});
  world.Frames(2);
  nearDead->deathed = true;
  const std::optional<Vector2> self = PlayerFighterPosition();
  ASSERT_TRUE(self);
  const std::optional<Vector2> target = NearestLivingEnemy(*self);
  ASSERT_TRUE(target);
  EXPECT_EQ(*target, Vector2(0, 10));
}

TEST_F(AutoplayBotWorld, WritesOnlyItsOwnAxisSource) {
  HealthScript* player = MakeFighter(world, true, {0, 0});
  MakeFighter(world, false, {0, 10});
  world.Frames(2);
  Input::SetAxisSource("Horizontal", "keyboard", -0.2f);
  AutoplayBot::Install();
  world.Frames(2);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-4f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.2f, 1e-4f) << "the keyboard's value is still there";
  EXPECT_EQ(player->dame, 0);

  player->deathed = true;  // nobody to steer: the bot lets go of the stick
  world.Frames(1);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0, 1e-6f);
}

TEST_F(AutoplayBotWorld, GoesRoundABladeOnTheWayButTheNewcomerDoesNot) {
  // The enemy straight above, a blade just right of the line up: how close the player's main body
  // comes to the blade's centre, and how far left it goes, in 1.5 s of flight.
  const Vector2 blade{1.5f, -1.f};
  auto fly = [&](const std::string& profile) {
    World w;
    MakeFighter(w, true, {0, -6});
    MakeFighter(w, false, {0, 8});
    GameObject* saw = w.CreateGameObject("SawBlade");
    saw->transform()->SetPosition(Vector3{blade.x, blade.y, 0});
    saw->AddComponent<CircleCollider2D>()->SetRadius(1.45f);
    saw->AddComponent<TypeAttack>()->typeAttack = SPIKES;
    w.Frames(2);
    AutoplayBot::Install(profile);
    float closest = 1e9f, leftmost = 0;
    for (int frame = 0; frame < 90; ++frame) {
      w.Frames(1);
      const Vector2 at = *PlayerFighterPosition();
      closest = std::min(closest, Vector2::Distance(at, blade));
      leftmost = std::min(leftmost, at.x);
    }
    Input::Reset();
    return std::pair{closest, leftmost};
  };
  const auto [skilledClosest, skilledLeftmost] = fly("skilled");
  EXPECT_GT(skilledClosest, 1.45f + 0.5f) << "clear of the teeth, with room to spare";
  EXPECT_LT(skilledLeftmost, -1);
  const auto [newcomerClosest, newcomerLeftmost] = fly("newcomer");
  EXPECT_LT(newcomerClosest, 1.6f) << "straight up past the blade";
  EXPECT_GT(newcomerLeftmost, -0.01f);
}

// MODE_N names a level; anything else (a 50,000-letter name included) does not, without the
// stack depth a regular expression took.
TEST(LevelOfSceneNameTest, ReadsModeAndLevelOfLevelScenesOnly) {
  const struct {
    std::string scene;
    const char *mode, *level;
  } cases[] = {{"Classic_1", "Classic", "1"},
               {"Gunfight_9999", "Gunfight", "9999"},
               {"Classic_10000", "", ""},
               {"Classic_0", "", ""},
               {"Classic_01", "", ""},
               {"_3", "", ""},
               {"Classic_", "", ""},
               {"Clas5ic_3", "", ""},
               {"Classic_3x", "", ""},
               {"Menu", "", ""},
               {std::string(50000, 'A') + "_1x", "", ""}};
  for (const auto& c : cases) {
    std::string mode, level;
    EXPECT_EQ(game::LevelOfSceneName(c.scene, mode, level), *c.mode != 0) << c.scene.substr(0, 20);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(level, c.level);
  }
}

}  // namespace
