// The audio timeline without a sound device: isPlaying, time, one-shots, pause, mute, stop.
// Frames use binary fractions of a second so the clock sums are exact.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A silent clip of exactly this many seconds.
std::shared_ptr<AudioClip> Clip(double seconds) {
  // At 1024 samples per second, binary fractions give whole sample counts: 0.125 s is 128 samples.
  // Other values would be cut down to a whole sample.
  return AudioClip::Create("clip", static_cast<int>(seconds * 1024), 1, 1024);
}

// Gives each test a world and idle sources in it. With no device open, playback time moves only
// through world.Frame, so a test decides exactly how much time passes. The listener's state is
// shared by the whole program, so it is reset both before and after each test.
struct AudioSourceTest : ::testing::Test {
  void SetUp() override {
    ASSERT_FALSE(AudioDevice::isOpen());
    AudioListener::Reset();
  }
  void TearDown() override { AudioListener::Reset(); }

  // The source wakes inside AddComponent, before it has a clip, so playOnAwake finds nothing to
  // play. The clip is set afterwards and the source stays idle until a test calls Play.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr) {
    auto* s = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }

  World world;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthThenStops) {
  AudioSource* s = MakeSource(Clip(1));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  world.Frame(0.375f);
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.25f);
  EXPECT_FALSE(s->isPlaying()) << "1.125 s passed, the clip is 1 s";
  EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWrapsItsTime) {
  AudioSource* s = MakeSource(Clip(1));
  s->loop = true;
  s->Play();
  // Two full rounds and a half: 2.5 s in a 1 s clip leaves the time at 0.5.
  world.Frame(2.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  world.Frames(4, 2.f);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, TurningLoopOffLetsTheCurrentRoundFinish) {
  AudioSource* s = MakeSource(Clip(1));
  s->loop = true;
  s->Play();
  world.Frame(1.25f);
  // Loop is turned off 0.25 s into the second round. That round goes on to 0.75 and ends in the
  // next frame, so the earlier round does not count against the clip's length.
  s->loop = false;
  world.Frame(0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  world.Frame(0.5f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheTimelineAndUnPauseResumesIt) {
  AudioSource* s = MakeSource(Clip(1));
  s->Play();
  world.Frame(0.25f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Five seconds pass while paused and none of them count: after UnPause the time goes on from
  // 0.25 to 0.75.
  world.Frame(5.f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  world.Frame(0.5f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayResumesAPausedSourceAndRestartsAPlayingOne) {
  AudioSource* s = MakeSource(Clip(1));
  s->Play();
  world.Frame(0.25f);
  s->Pause();
  world.Frame(0.5f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f) << "Play on a paused source resumes";
  world.Frame(0.5f);
  s->Play();
  EXPECT_EQ(s->time(), 0.f) << "Play on a playing source starts over";
  // Plays on only because of the restart: without it the clip would have reached 0.25 + 0.5 + 0.75
  // = 1.5 s and ended.
  world.Frame(0.75f);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeKeepTheTimeline) {
  AudioSource* s = MakeSource(Clip(1));
  s->mute = true;
  s->Play();
  world.Frame(0.5f);
  EXPECT_TRUE(s->isPlaying());
  // Mute silences the source without touching volume. Both mute and a volume of 0 change only what
  // is heard, so the clip still ends after its 1 s.
  EXPECT_EQ(s->effectiveVolume(), 0.f);
  s->mute = false;
  s->volume = 0;
  world.Frame(0.25f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  world.Frame(0.5f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsEverySoundAndRewinds) {
  AudioSource* s = MakeSource(Clip(1));
  s->loop = true;
  s->Play();
  // Lasts 2 s, so it would still be running at the later check if Stop ended only the clip.
  s->PlayOneShot(Clip(2));
  world.Frame(0.5f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
  world.Frame(0.25f);
  EXPECT_FALSE(s->isPlaying()) << "the one-shot was stopped too";
  s->Play();
  EXPECT_EQ(s->time(), 0.f);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutReplacingIt) {
  // The clip covers 0 to 1 s and the one-shot 0.5 to 2.5 s. The checks fall at 1.25, 2.25 and 2.75
  // s: both started, only the one-shot left, and both over.
  auto main = Clip(1), shot = Clip(2);
  AudioSource* s = MakeSource(main);
  s->Play();
  world.Frame(0.5f);
  s->PlayOneShot(shot, 0.5f);
  EXPECT_EQ(s->clip, main);
  EXPECT_FLOAT_EQ(s->time(), 0.5f) << "the clip runs on under the one-shot";
  world.Frame(0.75f);
  EXPECT_EQ(s->time(), 0.f) << "the clip ended";
  EXPECT_TRUE(s->isPlaying()) << "the one-shot still plays";
  world.Frame(1.f);
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.5f);
  EXPECT_FALSE(s->isPlaying()) << "2.25 s after the one-shot began";
}

TEST_F(AudioSourceTest, OneShotOnAnIdleSourceCountsAsPlaying) {
  AudioSource* s = MakeSource();
  // isPlaying counts one-shots as well, so a source without a clip can be playing.
  s->PlayOneShot(Clip(0.25));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->clip, nullptr);
  world.Frame(0.125f);
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.25f);
  EXPECT_FALSE(s->isPlaying());
}

// How the fight sounds use one-shots: a hit is dropped while another plays; a damage sound
// stops the source first, so it cuts the previous one.
TEST_F(AudioSourceTest, OneShotPatternsOfTheFightSounds) {
  AudioSource* hit = MakeSource();
  int played = 0;
  auto requestHit = [&] {
    // The first request plays. The second comes at 0.125 s, while the 0.25 s sound still runs, and
    // is dropped; the third comes at 0.375 s and plays, which makes two.
    if (hit->isPlaying()) return;
    hit->PlayOneShot(Clip(0.25));
    ++played;
  };
  requestHit();
  world.Frame(0.125f);
  requestHit();
  world.Frame(0.25f);
  requestHit();
  EXPECT_EQ(played, 2);

  AudioSource* damage = MakeSource();
  damage->PlayOneShot(Clip(1));
  world.Frame(0.5f);
  // PlayOneShot alone would add the new sound over the old one. After Stop only the new 0.25 s
  // sound remains, and it is over by 0.375 s.
  damage->Stop();
  damage->PlayOneShot(Clip(0.25));
  world.Frame(0.375f);
  EXPECT_FALSE(damage->isPlaying()) << "the first damage sound (0.5 s left) was cut";
}

TEST_F(AudioSourceTest, PauseAndUnPauseHoldOneShotsToo) {
  AudioSource* s = MakeSource();
  s->PlayOneShot(Clip(1));
  world.Frame(0.5f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // The four paused seconds do not count against the one-shot: it has played 0.875 s at the next
  // check and 1.125 s at the last.
  world.Frame(4.f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.375f);
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.25f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseFreezesEverySourceWithoutStoppingIt) {
  AudioSource* a = MakeSource(Clip(1));
  AudioSource* b = MakeSource(Clip(1));
  a->Play();
  world.Frame(0.25f);
  // Unlike Pause on a source, this leaves isPlaying true; only the time stands still. A source
  // started meanwhile counts as playing from 0 and moves once the pause is lifted.
  AudioListener::SetPause(true);
  b->Play();  // starts held
  world.Frame(3.f);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->time(), 0.25f);
  EXPECT_EQ(b->time(), 0.f);
  AudioListener::SetPause(false);
  world.Frame(0.5f);
  EXPECT_FLOAT_EQ(a->time(), 0.75f);
  EXPECT_FLOAT_EQ(b->time(), 0.5f);
}

TEST_F(AudioSourceTest, LostFocusPausesLikeTheListenerAndKeepsTheGamesOwnPause) {
  AudioSource* s = MakeSource(Clip(1));
  s->Play();
  AudioListener::SetPause(true);
  // Lost focus and the game's pause are kept apart, and the sound is held while either is set.
  // Getting the focus back must therefore not clear a pause the game asked for.
  AudioListener::SetFocusLost(true);
  AudioListener::SetFocusLost(false);
  EXPECT_TRUE(AudioListener::effectivelyPaused()) << "the game's pause outlives the focus change";
  AudioListener::SetPause(false);
  AudioListener::SetFocusLost(true);
  world.Frame(0.5f);
  EXPECT_EQ(s->time(), 0.f);
  AudioListener::SetFocusLost(false);
  world.Frame(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
}

TEST_F(AudioSourceTest, SetTimeStartsOrJumpsWithinTheClip) {
  AudioSource* s = MakeSource(Clip(1));
  // Set while idle, the position is kept and Play starts from it, so 0.125 s later the time is
  // 0.875.
  s->SetTime(0.75f);
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  s->Play();
  world.Frame(0.125f);
  EXPECT_FLOAT_EQ(s->time(), 0.875f);
  // Set while playing, the time jumps and playback goes on from there.
  s->SetTime(0.25f);
  world.Frame(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  s->SetTime(9.f);  // clamped to the end: the clip is over
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedWhenApplied) {
  struct Case {
    float volume, listener, heard;
  };
  // Volume and listener are each limited to 0..1 before they are multiplied: 0.5 with a listener
  // of 3 is heard as 0.5, not 1. Not-a-number counts as silence; it compares false with
  // everything, so a plain range check would let it through.
  const Case cases[] = {{0.5f, 1, 0.5f}, {-1, 1, 0},      {2, 1, 1},
                        {1, 0.5f, 0.5f}, {0.5f, 3, 0.5f}, {std::numeric_limits<float>::quiet_NaN(), 1, 0}};
  AudioSource* s = MakeSource(Clip(1));
  for (const Case& c : cases) {
    s->volume = c.volume;
    AudioListener::SetVolume(c.listener);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), c.heard) << "volume " << c.volume << ", listener " << c.listener;
  }
}

TEST_F(AudioSourceTest, MissingClipOrDisabledSourceWarnsAndPlaysNothing) {
  Debug::Capture log;
  AudioSource* s = MakeSource();
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"\"speaker\"", "Play without a clip"}));
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"\"speaker\"", "PlayOneShot without a clip"}));

  s->clip = Clip(1);
  // The clip is set by now, so being disabled is the only reason left to refuse.
  s->SetEnabled(false);
  s->Play();
  s->PlayOneShot(s->clip);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.Count("AudioSource on \"speaker\": Play ignored, the source is disabled"), 1);
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakePlaysOnEnable) {
  GameObject* go = world.CreateGameObject("music");
  AudioSource* s = nullptr;
  {
    // Holds back waking until clip and loop are set. When the block closes, the source wakes and
    // playOnAwake starts it, with no call to Play.
    World::ConstructionScope scope(world);
    s = go->AddComponent<AudioSource>();
    s->clip = Clip(1);
    s->loop = true;
  }
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Turned off so that activating the object again shows whether the earlier playback comes back
  // by itself; it must not.
  s->playOnAwake = false;
  go->SetActive(true);
  EXPECT_FALSE(s->isPlaying());
  Debug::Capture log;
  MakeSource();  // playOnAwake without a clip: silently nothing
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioSourceTest, EmptyClipNeverPlays) {
  AudioSource* s = MakeSource(AudioClip::Create("empty", 0, 1, 44100));
  // Looping is the hard case: a length of zero leaves no range to wrap the time into, so the
  // source must not start at all.
  s->loop = true;
  s->Play();
  s->PlayOneShot(s->clip);
  EXPECT_FALSE(s->isPlaying());
  world.Frame(0.5f);
  EXPECT_EQ(s->time(), 0.f);
}

TEST(AudioClockTest, CarriesOnAcrossWorldsAndNeverRunsBackwards) {
  AudioListener::Reset();
  double before;
  {
    // The clock belongs to the listener and not to a world. This world is gone at the end of the
    // block, and the next one must carry on from the same value.
    World w;
    w.Frame(2.f);
    before = AudioListener::clock();
  }
  World w;
  EXPECT_EQ(AudioListener::clock(), before);
  w.Frame(0.5f);
  EXPECT_EQ(AudioListener::clock(), before + 0.5);
}

}  // namespace
