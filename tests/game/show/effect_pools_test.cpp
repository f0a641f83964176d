// Effect pools: copies made up front and named by index, first-free reuse, exhaustion drops
// the request, copies hide themselves when their particles end; the fronts and the smoke's
// throttle.
#include "game/show/effect_pools.h"

#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "game/show/hit_effects.h"

namespace game {
namespace {

using namespace engine;

using EffectPoolTest = testing::EffectsTest;

// No frame runs before the checks: the copies are made as the pool wakes, when the
// ConstructionScope in Pool() closes with pref and maxnumOb already set.
TEST_F(EffectPoolTest, CopiesAreMadeUpFrontHiddenAndNamedAfterTheTemplateWithTheirIndex) {
  CreateObjectPooling* pool = Pool(SparkTemplate("HitSpark"), 3);
  ASSERT_EQ(pool->objectsPool.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    GameObject* copy = pool->objectsPool[static_cast<size_t>(i)];
    EXPECT_EQ(copy->name, "HitSpark" + std::to_string(i));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), pool->transform());
    // The template is an inert asset; its copies must be live objects or they could not be shown.
    EXPECT_FALSE(copy->isAsset());
  }
}

TEST_F(EffectPoolTest, APoolOfThreeShowsThreeOfFourRequestsInOneFrame) {
  CreateObjectPooling* pool = Pool(SparkTemplate(), 3);
  Frames(1);
  const Vector3 at[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  // No frame passes between the requests, so a copy has to count as busy from the moment it is
  // handed out. Otherwise the second request would get copy 0 again.
  for (int i = 0; i < 3; ++i) {
    GameObject* shown = pool->_ChooseEffect(at[i]);
    ASSERT_EQ(shown, pool->objectsPool[static_cast<size_t>(i)].get()) << "first free, in list order";
    EXPECT_EQ(shown->transform()->position(), at[i]);
    EXPECT_EQ(shown->transform()->parent(), nullptr) << "detached where it stands";
    EXPECT_TRUE(shown->activeSelf());
  }
  // With all three copies busy the fourth request gets null: the pool neither grows nor takes back
  // a copy that is still showing. Callers must expect null.
  EXPECT_EQ(pool->_ChooseEffect(at[3]), nullptr);
  EXPECT_EQ(pool->busyCount(), 3);
}

TEST_F(EffectPoolTest, ACopyHidesWhenItsParticlesEndAndIsTakenFirstAgain) {
  CreateObjectPooling* pool = Pool(SparkTemplate("Spark", 0.2f), 3);
  Frames(1);
  GameObject* first = pool->_ChooseEffect({0, 0});
  Frames(1);
  auto* ps = first->GetComponent<ParticleSystem>();
  EXPECT_GT(ps->particleCount(), 0);
  // With the frame above, the first copy is about 0.12 s into its 0.2 s particle lifetime, so it
  // must still show. The next 0.25 s takes it to about 0.37 s and is also enough for the second
  // copy to finish.
  RunFor(0.1f);
  EXPECT_TRUE(first->activeSelf()) << "still burning";
  GameObject* second = pool->_ChooseEffect({1, 0});
  RunFor(0.25f);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(ps->particleCount(), 0);
  // Both used copies and the untouched third are free now; the lowest index wins, not the copy
  // that has rested longest.
  EXPECT_EQ(pool->_ChooseEffect({2, 0}), first) << "detached copies are reused all the same";
}

TEST_F(EffectPoolTest, ParticlesRunOnGameTimeSoSlowMotionHoldsTheSparks) {
  CreateObjectPooling* pool = Pool(SparkTemplate("Spark", 0.2f), 1);
  Frames(1);
  GameObject* spark = pool->_ChooseEffect({0, 0});
  Time::SetTimeScale(0.05f);
  // One real second at scale 0.05 is 0.05 s of game time, well short of the 0.2 s lifetime. The
  // 0.3 s at full speed afterwards brings the total to 0.35 s and ends the spark.
  RunFor(1);
  EXPECT_TRUE(spark->activeSelf());
  Time::SetTimeScale(1);
  RunFor(0.3f);
  EXPECT_FALSE(spark->activeSelf());
}

TEST_F(EffectPoolTest, ADestroyedCopyIsSkipped) {
  CreateObjectPooling* pool = Pool(SparkTemplate(), 2);
  Frames(1);
  Destroy(pool->objectsPool[0].get());
  // Destroy takes effect at the end of the frame, so without this one the copy would still be
  // there to choose.
  Frames(1);
  EXPECT_EQ(pool->_ChooseEffect({0, 0}), pool->objectsPool[1].get());
  // The destroyed copy is not replaced: a pool of two now serves one request at a time.
  EXPECT_EQ(pool->_ChooseEffect({0, 0}), nullptr);
}

TEST_F(EffectPoolTest, ASizeWithoutATemplateIsNamedAndShowsNothing) {
  CreateObjectPooling* pool = Pool(nullptr, 4, "Sparks");
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"CreateObjectPooling", "Sparks", "no effect template"}));
  EXPECT_EQ(pool->_ChooseEffect({0, 0}), nullptr);
}

// Each front shows a copy from its own pool and registers itself.
TEST_F(EffectPoolTest, EachFrontShowsACopyOfItsPoolAtThePosition) {
  // The fronts share no common interface and name their play methods differently, so each row
  // wraps its own calls. HitSmokeManager has its own fixture below because it also throttles
  // requests and plays a sound.
  struct Front {
    const char* name;
    std::function<void(GameObject*, CreateObjectPooling*)> add;
    std::function<bool()> registered;
    std::function<void(Vector3)> play;
  };
  const std::vector<Front> fronts = {
      {"HiAManScript", [](GameObject* g, CreateObjectPooling* p) { g->AddComponent<HiAManScript>()->ob = p; },
       [] { return bool(HiAManScript::Instance); }, [](Vector3 v) { HiAManScript::Instance->play(v); }},
      {"HitCircleManager", [](GameObject* g, CreateObjectPooling* p) { g->AddComponent<HitCircleManager>()->ob = p; },
       [] { return bool(HitCircleManager::Instance); }, [](Vector3 v) { HitCircleManager::Instance->playHit(v); }},
      {"HitBMan", [](GameObject* g, CreateObjectPooling* p) { g->AddComponent<HitBMan>()->ob = p; },
       [] { return bool(HitBMan::Instance); }, [](Vector3 v) { HitBMan::Instance->play(v); }},
      {"HitCircleBMan", [](GameObject* g, CreateObjectPooling* p) { g->AddComponent<HitCircleBMan>()->ob = p; },
       [] { return bool(HitCircleBMan::Instance); }, [](Vector3 v) { HitCircleBMan::Instance->play(v); }},
  };
  for (const Front& f : fronts) {
    CreateObjectPooling* pool = Pool(SparkTemplate(f.name), 2, std::string(f.name) + "Pool");
    f.add(pool->gameObject(), pool);
    // The front was added to a live object and got its pool after AddComponent returned; a frame
    // runs before Instance is read and a copy requested.
    Frames(1);
    ASSERT_TRUE(f.registered()) << f.name;
    f.play({4, -2});
    EXPECT_EQ(pool->busyCount(), 1) << f.name;
    EXPECT_EQ(pool->objectsPool[0]->transform()->position(), Vector3(4, -2)) << f.name;
  }
}

class SmokeTest : public testing::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    sound = world->CreateGameObject("Sound")->AddComponent<testing::HitSoundRecorder>();
    // The smoke is given no sound object of its own, so the recorder is put in the shared
    // Instance, where its override counts the hits.
    SoundManager::Instance = sound;
    pool = Pool(SparkTemplate("Smoke"), 5);
    smoke = pool->gameObject()->AddComponent<HitSmokeManager>();
    smoke->ob = pool;
    Frames(1);
  }
  testing::HitSoundRecorder* sound = nullptr;
  CreateObjectPooling* pool = nullptr;
  HitSmokeManager* smoke = nullptr;
};

TEST_F(SmokeTest, OnlyRequestsMoreThanOneUnitFromTheLastSmokePlayWithTheHitSound) {
  EXPECT_EQ(HitSmokeManager::Instance.get(), smoke);
  struct Step {
    Vector3 at;
    bool plays;
  };
  // The order matters, as each distance is measured from the last smoke shown. A refused request
  // must not move that point: if (1, 0) had moved it, (2, 0) would be exactly 1 away and refused
  // too.
  const Step steps[] = {
      {{0, 0}, false},                            // the start point counts as the last smoke
      {{0.6f, 0.6f}, false},                      // 0.85 from it
      {{1, 0}, false},                            // exactly 1 is not more than 1
      {{2, 0}, true},        {{2.5f, 0}, false},  // 0.5 from the last smoke
      {{4, 0}, true},                             // 2 from it
      {{4, 0}, false},                            // however much later
  };
  int sounds = 0;
  for (const Step& s : steps) {
    smoke->playEffect(s.at);
    sounds += s.plays;
    EXPECT_EQ(pool->busyCount(), s.plays ? 1 : 0) << s.at.x << ", " << s.at.y;
    EXPECT_EQ(sound->hits, sounds) << s.at.x << ", " << s.at.y;
    // Longer than the smoke's 0.2 s particles, so every step starts with a free pool and a refusal
    // cannot come from running out of copies.
    RunFor(0.5f);  // the smoke is over: only the throttle decides the next one
    ASSERT_EQ(pool->busyCount(), 0);
  }
  EXPECT_EQ(smoke->posLate, Vector3(4, 0));
}

}  // namespace
}  // namespace game
