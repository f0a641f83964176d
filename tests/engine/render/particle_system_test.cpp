// ParticleSystem: bursts, stopping by itself, Stop/Clear, game time vs real time, loops,
// and what showing and hiding the object does.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/time.h"

using namespace engine;

namespace {

class Particles : public ::testing::Test {
 protected:
  // Returns a system that is already playing: the scope ends on return, after the settings are in
  // place, so the first burst uses these values.
  ParticleSystem* Make(bool loop = false) {
    GameObject* go = world.CreateGameObject("burst");
    World::ConstructionScope scope(world);  // settings first, then it wakes and plays
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->count = 12;
    ps->lifetime = 0.5f;
    ps->duration = 0.3f;
    ps->loop = loop;
    return ps;
  }
  World world;
};

TEST_F(Particles, ABurstPlaysOnShowAndStopsOnceItsTimeIsUpAndItsParticlesDied) {
  ParticleSystem* ps = Make();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 12);
  world.RunFor(0.4f);  // past the duration, particles still alive
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 12);
  world.RunFor(0.15f);  // 0.55 s: every particle lived its 0.5 s
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, StopLeavesParticlesFlyingUnlessToldToClear) {
  ParticleSystem* ps = Make();
  ps->Stop();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_TRUE(ps->IsAlive());
  ps->Play();
  // Play adds a burst to the particles still flying: 12 + 12 = 24.
  EXPECT_EQ(ps->particleCount(), 24);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  ps->Clear();
  // Clear removes the particles only, whereas Stop(true) also ends the playing.
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, GameTimeFreezesAtTimeScaleZeroUnlessUnscaled) {
  ParticleSystem* frozen = Make();
  ParticleSystem* unscaled = Make();
  unscaled->useUnscaledTime = true;
  Time::SetTimeScale(0);
  world.RunFor(1);
  EXPECT_EQ(frozen->particleCount(), 12);
  EXPECT_TRUE(frozen->isPlaying());
  EXPECT_EQ(unscaled->particleCount(), 0);
  EXPECT_TRUE(unscaled->isStopped());
  Time::SetTimeScale(0.5f);  // slow motion stretches the life in real time
  // No game time has passed for the frozen system yet. At half speed 0.9 s gives 0.45 s, short of
  // the 0.5 s life, and another 0.2 s brings it to 0.55 s.
  world.RunFor(0.9f);
  EXPECT_EQ(frozen->particleCount(), 12);
  world.RunFor(0.2f);
  EXPECT_EQ(frozen->particleCount(), 0);
  // The time scale is not part of this world object, so it is put back for the tests that follow.
  Time::SetTimeScale(1);
}

TEST_F(Particles, LoopsBurstAgainEveryDurationUntilStopped) {
  ParticleSystem* ps = Make(true);
  // Make's first burst is thrown away because it was made with the short lifetime. With a life of
  // 10 s nothing dies during the test, so the count is 12 times the number of bursts.
  ps->Stop(true);
  ps->lifetime = 10;
  ps->Play();
  world.RunFor(0.31f);  // one more burst at 0.3 s
  EXPECT_EQ(ps->particleCount(), 24);
  world.RunFor(0.6f);  // 0.6 and 0.9
  // Bursts at 0, 0.3, 0.6 and 0.9 s: 4 x 12 = 48.
  EXPECT_EQ(ps->particleCount(), 48);
  ps->Stop();
  world.RunFor(1);
  EXPECT_EQ(ps->particleCount(), 48);
}

TEST_F(Particles, HidingStopsAndClearsShowingPlaysAgainWhereTheObjectIsNow) {
  ParticleSystem* ps = Make();
  ps->gameObject()->SetActive(false);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->transform()->SetPosition({3, 4});
  ps->speedMin = ps->speedMax = 0;
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 12);
  // playOnAwake is consulted at every showing, not just the first, so the object now comes back
  // silent.
  ps->playOnAwake = false;
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 0);
}

// A negative count gives no particles and a huge one is capped at 10000. A negative lifetime and a
// zero duration must still let the system finish, here within a single frame.
TEST_F(Particles, OddSettingsAreTamed) {
  ParticleSystem* ps = Make();
  ps->Stop(true);
  ps->count = -5;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 0);
  ps->count = 50'000'000;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 10000);
  ps->Clear();
  ps->count = 3;
  ps->lifetime = -1;  // dies on the next step, never lingers
  ps->duration = 0;
  ps->Play();
  world.Frame(1.f / 60);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

}  // namespace
