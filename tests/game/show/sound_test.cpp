// The sound-effect player, the music's track choice and the single surviving copy.
#include <gtest/gtest.h>

#include <set>

#include "../flow/menu_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"
#include "game/show/music_manager.h"
#include "game/show/sound_manager.h"

namespace game {
namespace {

using namespace engine;

// Checks how SoundManager plays, drops and mutes effects, that one copy of it survives scene
// loads, and how MusicManager picks tracks. The playback tests build a manager with Make, using
// clips of known length, and step the world's clock to see which sources still play. The tests of
// the surviving copy and the menu music load the menu through OpenMenu instead and read the static
// Instance. The SOUND preference links test and manager: it is written before the call that plays.
class SoundTest : public testing::MenuTest {
 protected:
  SoundManager* Make() {
    GameObject* go = world->CreateGameObject("Sounds");
    // Held until the return, so the sources and clips are all assigned before the new components
    // wake.
    World::ConstructionScope scope(*world);
    auto* sm = go->AddComponent<SoundManager>();
    for (auto* field : {&sm->Audio_Dame, &sm->Audio_Hit, &sm->Audio_Fx}) {
      GameObject* child = world->CreateGameObject("Source", go->transform());
      auto* src = child->AddComponent<AudioSource>();
      src->playOnAwake = false;
      *field = src;
    }
    sm->clipDame = AudioClip::Create("dame", 22050, 1, 22050);  // 1 s
    sm->clipHit = AudioClip::Create("hit", 11025, 1, 22050);    // 0.5 s
    sm->clipDead_Player = AudioClip::Create("dead", 22050, 1, 22050);
    return sm;
  }
};

TEST_F(SoundTest, ANewDamageSoundCutsThePreviousOne) {
  PlayerPrefs::SetInt("SOUND", 1);
  SoundManager* sm = Make();
  Frames(1);
  sm->playClipDame();
  // The first sound would end at 1.0 s. Restarted at 0.6 s it ends at 1.6 s, so it must still play
  // at 1.2 s and be silent at 1.7 s.
  world->RunFor(0.6f);
  sm->playClipDame();
  world->RunFor(0.6f);
  EXPECT_TRUE(sm->Audio_Dame->isPlaying()) << "the second sound started over";
  world->RunFor(0.5f);
  EXPECT_FALSE(sm->Audio_Dame->isPlaying()) << "the first did not run on beside it";
}

TEST_F(SoundTest, HitSoundsWhileOnePlaysAreDropped) {
  PlayerPrefs::SetInt("SOUND", 1);
  SoundManager* sm = Make();
  Frames(1);
  sm->playClipHit();
  world->RunFor(0.3f);
  // A restart at 0.3 s would last until 0.8 s, so silence at 0.6 s shows that this call changed
  // nothing.
  sm->playClipHit();  // dropped
  world->RunFor(0.3f);
  EXPECT_FALSE(sm->Audio_Hit->isPlaying()) << "only the first hit played, and it has ended";
  sm->playClipHit();
  EXPECT_TRUE(sm->Audio_Hit->isPlaying());
}

TEST_F(SoundTest, EffectsFollowTheSoundSettingWhenTheyPlay) {
  SoundManager* sm = Make();
  Frames(1);
  // The manager is already running when the setting changes, so a value cached at start-up would
  // fail one of the two checks.
  PlayerPrefs::SetInt("SOUND", 0);
  sm->playClip_Dead();
  EXPECT_TRUE(sm->Audio_Dame->mute);
  PlayerPrefs::SetInt("SOUND", 1);
  sm->playClip_Dead();
  EXPECT_FALSE(sm->Audio_Dame->mute);
}

TEST_F(SoundTest, OnlyTheFirstCopySurvivesSceneLoads) {
  OpenMenu();
  SoundManager* first = SoundManager::Instance;
  ASSERT_NE(first, nullptr);
  OpenMenu();
  world->FlushDestroyed();
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(SoundManager::Instance.get(), first);
}

TEST_F(SoundTest, EveryTrackOfTheListCanBeChosen) {
  Random::InitState(3);
  for (int n : {1, 2, 3, 5}) {
    std::set<int> seen;
    // With five tracks, the chance that 400 even draws miss one is about 5 * 0.8^400, practically
    // zero. The fixed seed keeps the outcome repeatable.
    for (int i = 0; i < 400; ++i) seen.insert(MusicManager::randomIndex(n));
    EXPECT_EQ(static_cast<int>(seen.size()), n) << n << " tracks";
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), n - 1) << "the last track too";
  }
  EXPECT_EQ(MusicManager::randomIndex(0), -1);
}

TEST_F(SoundTest, TheMenuMusicLoopsOneOfItsTracks) {
  OpenMenu();
  ASSERT_TRUE(MusicManager::Instance);
  AudioSource* music = MusicManager::Instance->admusicBG;
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  bool fromList = false;
  for (const auto& clip : MusicManager::Instance->clipsBG) fromList = fromList || clip == music->clip;
  EXPECT_TRUE(fromList);
  MusicManager::Instance->stopMusic();
  EXPECT_FALSE(music->isPlaying());
}

}  // namespace
}  // namespace game
