// The SDL_mixer backend on SDL's dummy driver: it opens, mixes the game's clips and follows the
// sources' calls. Nothing here waits on the wall clock: counted voices either loop or are held
// by the listener's pause, so none can end while a test looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Sound(const std::string& file) {
  return AudioClip::LoadFromFile(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/resources/sounds/" + file);
}

// Sets SDL_AUDIODRIVER for one test and closes the device afterwards.
struct DriverTest : ::testing::Test {
  void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  void TearDown() override {
    AudioDevice::Close();
    AudioListener::Reset();
    unsetenv("SDL_AUDIODRIVER");
  }
  World world;
};

TEST_F(DriverTest, DummyDriverOpensAndPlaysTheGamesClips) {
  UseDriver("dummy");
  Debug::Capture log;
  ASSERT_TRUE(AudioDevice::Open());
  EXPECT_STREQ(AudioDevice::backendName(), "SDL_mixer");
  EXPECT_TRUE(log.Contains("audio: SDL_mixer on dummy"));

  auto* music = world.CreateGameObject("music")->AddComponent<AudioSource>();
  music->clip = Sound("music_a.ogg");
  music->loop = true;
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(AudioDevice::soundingVoices(), 1) << "the OGG clip decodes on the device";

  auto* fx = world.CreateGameObject("fx")->AddComponent<AudioSource>();
  AudioListener::SetPause(true);
  fx->PlayOneShot(Sound("punch.wav"), 0.5f);
  fx->PlayOneShot(Sound("hit.wav"));
  EXPECT_EQ(AudioDevice::soundingVoices(), 3);
  world.Frame(1 / 64.f);

  music->SetTime(2.f);  // a jump plays the rest of the decoded clip
  music->Pause();
  music->volume = 0.25f;
  world.Frame(1 / 64.f);
  EXPECT_EQ(AudioDevice::soundingVoices(), 3) << "a paused channel stays held";
  fx->Stop();
  EXPECT_EQ(AudioDevice::soundingVoices(), 1);
  music->Stop();
  EXPECT_EQ(AudioDevice::soundingVoices(), 0);
  EXPECT_EQ(log.lines().size(), 1u) << "no errors or warnings after the line of the opening";
}

TEST_F(DriverTest, VolumeMuteAndListenerReachTheDevice) {
  UseDriver("dummy");
  ASSERT_TRUE(AudioDevice::Open());
  auto* music = world.CreateGameObject("music")->AddComponent<AudioSource>();
  music->clip = Sound("music_b.ogg");
  music->loop = true;
  AudioListener::SetPause(true);
  music->Play();
  music->PlayOneShot(Sound("dead.wav"), 0.5f);
  EXPECT_FLOAT_EQ(AudioDevice::loudestVoice(), 1.f);
  struct Step {
    float volume;
    bool mute;
    float listener;
    float heard;  // the louder voice: the clip at volume, the one-shot at half of it
  };
  const Step steps[] = {
      {0.5f, false, 1, 0.5f}, {0, false, 1, 0}, {1, true, 1, 0}, {1, false, 0.25f, 0.25f}, {3, false, 1, 1}};
  for (const Step& s : steps) {
    music->volume = s.volume;
    music->mute = s.mute;
    AudioListener::SetVolume(s.listener);
    world.Frame(1 / 64.f);
    EXPECT_NEAR(AudioDevice::loudestVoice(), s.heard, 1.f / 128) << s.volume << " " << s.mute << " " << s.listener;
  }
  music->Stop();
  music->volume = 0.5f;
  music->PlayOneShot(Sound("dead.wav"), 4.f);
  EXPECT_FLOAT_EQ(AudioDevice::loudestVoice(), 1.f) << "a loud one-shot is capped at full volume";
}

TEST_F(DriverTest, ManyVoicesGetMoreChannels) {
  UseDriver("dummy");
  ASSERT_TRUE(AudioDevice::Open());
  auto* fx = world.CreateGameObject("fx")->AddComponent<AudioSource>();
  auto clip = Sound("dead.wav");
  AudioListener::SetPause(true);
  for (int i = 0; i < 40; ++i) fx->PlayOneShot(clip);
  EXPECT_EQ(AudioDevice::soundingVoices(), 40);
}

// Several loud sounds started in one frame (hits landing together, a shot, a blow) are mixed by
// the device's own thread; the loudest sample it puts out stays under full scale, while a
// sound alone keeps its level. The mix is read at the device's output.
TEST_F(DriverTest, SoundsLandingTogetherDoNotClip) {
  UseDriver("dummy");
  ASSERT_TRUE(AudioDevice::Open());
  auto hit = Sound("hit.wav"), punch = Sound("punch.wav"), shot = Sound("shot.wav");
  struct Case {
    int hits;
    bool withShotAndBlow;
    float atLeast;  // what is still heard
  };
  for (const Case& c : {Case{1, false, 0.9f}, Case{3, false, 0.5f}, Case{8, true, 0.5f}, Case{24, true, 0.5f}}) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < c.hits + 2; ++i) {
      sources.push_back(world.CreateGameObject("fx")->AddComponent<AudioSource>());
      sources.back()->playOnAwake = false;
    }
    AudioDevice::TakeOutputPeak();
    for (int i = 0; i < c.hits; ++i) sources[i]->PlayOneShot(hit);
    if (c.withShotAndBlow) sources[c.hits]->PlayOneShot(shot), sources[c.hits + 1]->PlayOneShot(punch);
    // The device's thread mixes in its own time: take the peak of the next 0.3 s of output.
    float peak = 0;
    for (int wait = 0; wait < 30; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      peak = std::max(peak, AudioDevice::TakeOutputPeak());
    }
    EXPECT_LT(peak, 0.99f) << c.hits << " hits: the mix reached full scale";
    EXPECT_GE(peak, c.atLeast) << c.hits << " hits";
    for (AudioSource* s : sources) s->Stop();
  }
}

TEST_F(DriverTest, WithoutADeviceTheGameCarriesOnSilently) {
  UseDriver("no-such-driver");
  Debug::Capture log;
  EXPECT_FALSE(AudioDevice::Open());
  EXPECT_STREQ(AudioDevice::backendName(), "headless");
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"audio: no sound device", "plays silently"}));
  auto* s = world.CreateGameObject("s")->AddComponent<AudioSource>();
  s->clip = Sound("dead.wav");
  s->Play();
  world.Frame(0.25f);
  EXPECT_TRUE(s->isPlaying());
  world.Frame(0.5f);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace

// Opened on a worker thread: Open waits for it and keeps the one device; a sound started
// once it is open is heard. (When the worker finishes is up to the machine, so
// nothing here depends on a sound started meanwhile.)
TEST_F(DriverTest, ABackgroundOpenIsTakenOverOnceAndHeardAfter) {
  UseDriver("dummy");
  Debug::Capture log;
  AudioDevice::OpenInBackground();
  AudioDevice::OpenInBackground();  // a second call while it opens changes nothing
  AudioListener::SetPause(true);
  ASSERT_TRUE(AudioDevice::Open());
  AudioDevice::OpenInBackground();  // nor one once it is open
  EXPECT_STREQ(AudioDevice::backendName(), "SDL_mixer");
  EXPECT_EQ(log.Count("audio: SDL_mixer on dummy"), 1);
  auto* t = world.CreateGameObject("t")->AddComponent<AudioSource>();
  t->clip = Sound("music_a.ogg");
  t->loop = true;
  t->Play();
  world.Frame(0.1f);
  EXPECT_EQ(AudioDevice::soundingVoices(), 1) << "a paused channel stays held";
}

TEST_F(DriverTest, ABackgroundOpenWithoutADeviceWarnsOnceAndStaysSilent) {
  UseDriver("no-such-driver");
  Debug::Capture log;
  AudioDevice::OpenInBackground();
  AudioDevice::Close();  // waits for the worker
  EXPECT_FALSE(AudioDevice::isOpen());
  EXPECT_STREQ(AudioDevice::backendName(), "headless");
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"audio: no sound device", "plays silently"}));
}
