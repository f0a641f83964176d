// Sequences: game-time and real-time waits, the time scale, end of frame, ownership.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "engine/time/time.h"

using namespace engine;

namespace {

// Drives sequences through a World one frame at a time and checks when each one resumes or ends. A
// host component supplies small sequences that append a step name and the current frame number to
// its log, and the tests read that log after advancing the world. Starting a sequence runs it up
// to its first wait inside the call; from there on, only world frames move it. The later tests
// leave sequences aside and check the clock itself: scaled and real time, fixed steps, and odd
// scales or frame lengths.
class Host : public Component {
 public:
  std::vector<std::pair<std::string, int>> log;  // (step, frame it ran on)
  void Mark(const std::string& step) { log.emplace_back(step, Time::frameCount()); }

  Coroutine GameWait(float s) {
    Mark("begin");
    co_await WaitForSeconds{s};
    Mark("end");
  }
  Coroutine RealWait(float s) {
    Mark("begin");
    co_await WaitForSecondsRealtime{s};
    Mark("end");
  }
  Coroutine Frames() {
    Mark("begin");
    co_await NextFrame{};
    Mark("next");
    co_await NextFrame{};
    Mark("next2");
  }
  // Logs nothing before its wait, so the log shows only where in the frame it resumed.
  Coroutine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    Mark("eof");
  }
  Coroutine Child() {
    co_await WaitForSecondsRealtime{0.1f};
    Mark("child");
  }
  // Awaiting another sequence runs it nested: this one goes on only after the child's last step.
  Coroutine Parent() {
    Mark("parent");
    co_await Child();
    Mark("after child");
  }
  Coroutine Instant() {
    Mark("instant");
    co_return;
  }
  Coroutine ParentOfInstant() {
    co_await Instant();
    Mark("went on");
  }
  // Waits a frame first, so the throw happens while the world is running the sequence and not
  // inside the StartCoroutine call.
  Coroutine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }

  bool Has(const std::string& step) const {
    for (auto& [s, f] : log)
      if (s == step) return true;
    return false;
  }
  // Gives the frame of the first entry with that name, or -1 when the step never ran.
  int FrameOf(const std::string& step) const {
    for (auto& [s, f] : log)
      if (s == step) return f;
    return -1;
  }
};

// Logs in LateUpdate, to see end-of-frame waits run after it.
class LateLogger : public Component {
 public:
  // Must be set before the next frame, because LateUpdate uses it without a null check.
  Host* host = nullptr;
  void LateUpdate() override { host->Mark("late"); }
};

struct CoroutineTest : ::testing::Test {
  World world;
  Host* host = nullptr;
  void SetUp() override {
    host = world.CreateGameObject("host")->AddComponent<Host>();
    // Gets the host's first frame over with before a test body begins, so sequences start on a
    // component that is already running.
    world.Frame(1 / 60.f);  // Start
  }
};

TEST_F(CoroutineTest, RunsAtOnceUpToTheFirstWait) {
  host->StartCoroutine(host->GameWait(0.5f));
  EXPECT_TRUE(host->Has("begin"));
  EXPECT_FALSE(host->Has("end"));
}

// Game waits stretch with the time scale; real-time waits do not.
struct ScaleCase {
  // A game wait should take wait / scale of real time: 0.5 s at scale 0.25 is 2 s. A real-time
  // wait takes its own length at any scale, even 0.
  float scale;
  float wait;
  bool realTime;
  float expectedRealSeconds;
};
class WaitScaleTest : public CoroutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(WaitScaleTest, ResumesAfterTheRightAmountOfRealTime) {
  const ScaleCase c = GetParam();
  Time::SetTimeScale(c.scale);
  world.Frame(1 / 60.f);
  // Read after the frame above, so that frame is not counted in the measured wait.
  const float start = Time::realtimeSinceStartup();
  host->StartCoroutine(c.realTime ? host->RealWait(c.wait) : host->GameWait(c.wait));
  float resumedAt = -1;
  // The cap of 2000 frames, about 33 s at 60 per second, makes a sequence that never resumes fail
  // the assertion below instead of looping forever.
  for (int i = 0; i < 2000 && resumedAt < 0; ++i) {
    world.Frame(1 / 60.f);
    if (host->Has("end")) resumedAt = Time::realtimeSinceStartup() - start;
  }
  ASSERT_GT(resumedAt, 0) << "never resumed";
  // Resumption can only be seen at frame ends, so the result may be off by up to one frame, plus a
  // little rounding.
  EXPECT_NEAR(resumedAt, c.expectedRealSeconds, 1 / 60.f + 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitScaleTest,
                         ::testing::Values(ScaleCase{1, 0.5f, false, 0.5f}, ScaleCase{0.25f, 0.5f, false, 2.0f},
                                           ScaleCase{0.25f, 0.5f, true, 0.5f}, ScaleCase{0, 0.25f, true, 0.25f}));

TEST_F(CoroutineTest, GameTimeWaitsNeverResumeAtTimeScaleZero) {
  Time::SetTimeScale(0);
  host->StartCoroutine(host->GameWait(0.1f));
  world.RunFor(5);
  EXPECT_FALSE(host->Has("end"));
  Time::SetTimeScale(1);
  // The wait was held up, not lost: once time runs again, 0.2 s covers the 0.1 s it needs.
  world.RunFor(0.2f);
  EXPECT_TRUE(host->Has("end"));
}

TEST_F(CoroutineTest, NextFrameResumesOncePerFrame) {
  host->StartCoroutine(host->Frames());
  // The sequence starts between frames, so "begin" carries the number of the last frame run, and
  // the two steps must fall on the next two numbers.
  const int f0 = host->FrameOf("begin");
  world.Frames(2);
  EXPECT_EQ(host->FrameOf("next"), f0 + 1);
  EXPECT_EQ(host->FrameOf("next2"), f0 + 2);
}

TEST_F(CoroutineTest, EndOfFrameWaitRunsAfterLateUpdateOfTheSameFrame) {
  world.CreateGameObject("late")->AddComponent<LateLogger>()->host = host;
  world.Frame(1 / 60.f);
  // The frame above already logged a "late"; clearing it leaves exactly the two entries of the
  // frame under test.
  host->log.clear();
  host->StartCoroutine(host->EndOfFrame());
  world.Frame(1 / 60.f);
  ASSERT_EQ(host->log.size(), 2u);
  EXPECT_EQ(host->log[0].first, "late");
  EXPECT_EQ(host->log[1].first, "eof");
  EXPECT_EQ(host->log[0].second, host->log[1].second);
}

TEST_F(CoroutineTest, AwaitingASequenceWaitsForItsEnd) {
  host->StartCoroutine(host->Parent());
  // The child waits 0.1 s: at 0.05 s the parent must still be held, and at 0.15 s both have
  // finished.
  world.RunFor(0.05f);
  EXPECT_FALSE(host->Has("after child"));
  world.RunFor(0.1f);
  EXPECT_TRUE(host->Has("child"));
  EXPECT_TRUE(host->Has("after child"));
  host->StartCoroutine(host->ParentOfInstant());
  // No frame runs between the start and this check, so the parent passed the finished child within
  // the StartCoroutine call.
  EXPECT_TRUE(host->Has("went on")) << "a child that ends at once does not suspend its parent";
}

TEST_F(CoroutineTest, EndsWhenItsComponentIsDestroyed) {
  host->StartCoroutine(host->RealWait(0.1f));
  Destroy(host);
  world.Frame(1 / 60.f);
  // One frame is far shorter than the 0.1 s wait, so the count is zero because the component went,
  // not because the wait ran out.
  EXPECT_EQ(world.coroutines().count(), 0u);
}

TEST_F(CoroutineTest, EndsWhenItsObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
  host->StartCoroutine(host->RealWait(0.1f));
  host->SetEnabled(false);
  world.RunFor(0.2f);
  EXPECT_TRUE(host->Has("end")) << "a disabled component's sequences go on";
  // Drops the "end" of the first sequence, which would otherwise satisfy the check on the second.
  host->log.clear();
  host->SetEnabled(true);
  host->StartCoroutine(host->RealWait(0.1f));
  host->gameObject()->SetActive(false);
  // Showing the object again does not revive a sequence that hiding it ended.
  host->gameObject()->SetActive(true);
  world.RunFor(0.2f);
  EXPECT_FALSE(host->Has("end"));
  host->gameObject()->SetActive(false);
  // Zero is the id returned when nothing was started.
  EXPECT_EQ(host->StartCoroutine(host->RealWait(0.1f)), 0u) << "no sequence starts on a hidden object";
}

TEST_F(CoroutineTest, EndsWhenAParentOfItsObjectIsHidden) {
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* other = world.CreateGameObject("other");
  host->transform()->SetParent(parent->transform());
  host->StartCoroutine(host->RealWait(0.1f));
  parent->SetActive(false);
  // The parent must be shown again here, since no sequence starts on a hidden object and the
  // second one would never get going.
  parent->SetActive(true);
  host->StartCoroutine(host->GameWait(0.1f));
  other->SetActive(false);
  host->transform()->SetParent(other->transform());
  // Well past both 0.1 s waits, so either sequence would have logged "end" had it survived.
  world.RunFor(0.3f);
  EXPECT_FALSE(host->Has("end")) << "hiding a parent, or moving under a hidden one, ends the sequences";
  EXPECT_EQ(world.coroutines().count(), 0u);
}

TEST_F(CoroutineTest, AnErrorInsideASequenceEndsOnlyThatSequence) {
  host->StartCoroutine(host->Throws());
  // The throw comes during these frames. They must return normally, so the error may not escape
  // from the world's loop, and the failed sequence must be gone afterwards.
  world.Frames(3);
  EXPECT_EQ(world.coroutines().count(), 0u);
}

TEST(TimeTest, FixedStepsFollowScaledTimeAndStopAtZero) {
  World w;
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* c = w.CreateGameObject("c")->AddComponent<Counter>();
  w.RunFor(1.0f);
  // One second in steps of 0.02 s gives 50; the margin of one allows for rounding at either end.
  EXPECT_NEAR(c->steps, 50, 1);
  Time::SetTimeScale(0.05f);
  // The step shrinks with the scale: one real second is 0.05 s of game time, and 0.05 / 0.001 is
  // again 50 steps. With the step left at 0.02 s there would be only two or three.
  Time::SetFixedDeltaTime(0.02f * 0.05f);
  c->steps = 0;
  w.RunFor(1.0f);
  EXPECT_NEAR(c->steps, 50, 1) << "slow motion: more, smaller steps";
  Time::SetTimeScale(0);
  c->steps = 0;
  w.RunFor(1.0f);
  EXPECT_EQ(c->steps, 0);
  // Real time still advances by a frame at scale zero; only the scaled delta is nothing.
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1 / 60.f, 1e-6);
  EXPECT_EQ(Time::deltaTime(), 0);
}

TEST(TimeTest, ALongFrameIsClampedToAThirdOfASecond) {
  World w;
  w.Frame(2.0f);
  // Only game time is clamped; the real clock below takes the full 2 s.
  EXPECT_NEAR(Time::time(), 1 / 3.f, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-6);
}

struct OddClockCase {
  const char* name;
  float timeScale;
  float frameSeconds;
  float expectedScale;
};

// Found by gtest through argument-dependent lookup, so it prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OddClockCase& c, std::ostream* os) { *os << c.name; }

class OddClockTest : public ::testing::TestWithParam<OddClockCase> {};

TEST_P(OddClockTest, TheClockStaysFiniteAndFixedStepsStayBounded) {
  const OddClockCase& c = GetParam();
  World w;
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* counter = w.CreateGameObject("c")->AddComponent<Counter>();
  Time::SetTimeScale(c.timeScale);
  // NaN equals nothing, itself included, so this comparison also proves that a NaN scale was
  // replaced.
  EXPECT_EQ(Time::timeScale(), c.expectedScale);
  w.Frames(3, c.frameSeconds);
  // Ordinary frames after the odd ones show that the clock was not left in a bad state.
  w.Frames(3);
  EXPECT_TRUE(std::isfinite(Time::timeAsDouble()));
  EXPECT_TRUE(std::isfinite(Time::realtimeAsDouble()));
  EXPECT_TRUE(std::isfinite(Time::deltaTime()));
  // At most a third of a second of scaled game time per frame, in 0.02 s steps.
  EXPECT_LE(counter->steps, 6 * static_cast<int>(c.expectedScale / 3 / 0.02f + 1));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Scales are brought into 0 to 100, with NaN taken as 0; the odd frame lengths leave the scale at
// 1. The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddClockTest,
    ::testing::Values(OddClockCase{"NaNScale", kNaN, 1 / 60.f, 0}, OddClockCase{"InfiniteScale", kInf, 1 / 60.f, 100},
                      OddClockCase{"NegativeScale", -2, 1 / 60.f, 0}, OddClockCase{"NaNFrame", 1, kNaN, 1},
                      OddClockCase{"InfiniteFrame", 1, kInf, 1}, OddClockCase{"NegativeFrame", 1, -1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
