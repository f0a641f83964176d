// The sounds of the real scenes: every battle's music player and settings, the music through
// the level flow, the effects under the sound setting, and the four sources the video panels
// turn down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/data/data_text.h"
#include "game/fight/bullet_pooling_manager.h"
#include "game/fight/saw_blade_script.h"
#include "game/flow/event_manager.h"
#include "game/flow/video_coin_rewards.h"
#include "game/flow/video_sound.h"
#include "game/show/music_and_sound_man.h"
#include "game/show/music_manager.h"
#include "level_flow_fixture.h"
#include "menu_fixture.h"

namespace game {
namespace {

using namespace engine;

// The battle scenes of the build list: everything but the menu and the demos.
std::vector<std::string> BattleScenes() {
  // The path starts at the source tree, so the list is found whatever directory the test runs
  // from. If the file cannot be read, text stays empty, find returns npos and substr throws
  // std::out_of_range, which fails the test instead of giving an empty list.
  std::ifstream in(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/settings/build.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> scenes;
  const std::regex quoted("\"([^\"]+)\"");
  // Matching starts at the first '[', so a quoted key before the array is not taken for a scene
  // name.
  const std::string list = text.substr(text.find('['));
  for (std::sregex_iterator it(list.begin(), list.end(), quoted), end; it != end; ++it) {
    const std::string name = (*it)[1];
    // rfind with position 0 tests only the start of the name: "demo_x" is dropped, while "x_demo_"
    // would stay.
    if (name != "Menu" && name.rfind("demo_", 0) != 0) scenes.push_back(name);
  }
  return scenes;
}

// Null means either no such object or an object without an AudioSource, so a caller that
// dereferences the result needs both to exist.
AudioSource* Source(const char* object) {
  GameObject* go = GameObject::Find(object);
  return go ? go->GetComponent<AudioSource>() : nullptr;
}

class BattleSoundTest : public testing::LevelFlowTest {
 protected:
  void SetUp() override {
    LevelFlowTest::SetUp();
    // Cleared here and again in TearDown, so that neither a value left by an earlier test nor one
    // set during this test carries over.
    session().soundManagerExists = false;
    PlayerPrefs::SetInt(keys::Music, 1);
    PlayerPrefs::SetInt(keys::Sound, 1);
  }
  void TearDown() override {
    session().soundManagerExists = false;
    LevelFlowTest::TearDown();
  }
  // Looked up at each call, so that a player replaced by a scene load is not held on to.
  static AudioSource* Music() { return MusicManager::Instance ? MusicManager::Instance->admusicBG.get() : nullptr; }
};

TEST_F(BattleSoundTest, EveryBattleSceneHasItsMusicSettingsAndTheFourNamedSources) {
  const std::vector<std::string> scenes = BattleScenes();
  // Fatal, because a short or empty list would let the loop below pass with little or nothing
  // checked. The bound is a minimum, so added scenes do not break it.
  ASSERT_GE(scenes.size(), 41u) << "the campaign, the endless arena, both duels and the test arena";
  struct Setting {
    int music, sound;
  };
  int i = 0;
  for (const std::string& scene : scenes) {
    // Scenes 0 to 3 get music and sound (0,0), (1,0), (0,1) and (1,1), and scene 4 starts over.
    const Setting s = Setting{i % 2, (i / 2) % 2};  // every pair of settings comes round
    ++i;
    // Both settings are stored before the load, so the checks below show what the scene made of
    // them as it started, not its answer to a later change.
    PlayerPrefs::SetInt(keys::Music, s.music);
    PlayerPrefs::SetInt(keys::Sound, s.sound);
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene)) << scene;
    Frames(1);
    MusicManager* player = MusicManager::Instance;
    ASSERT_NE(player, nullptr) << scene;
    EXPECT_EQ(player->clipsBG.size(), 3u) << scene;
    for (const auto& track : player->clipsBG) EXPECT_TRUE(track) << scene;
    ASSERT_TRUE(player->adCountTime && player->adCountTime->clip) << scene << ": the countdown clip";
    EXPECT_EQ(player->adCountTime->clip->fileName(), "countdown.wav") << scene;
    EXPECT_TRUE(MusicAndSoundMan::Instance) << scene;
    VideoSound four;
    four.Find();
    for (size_t k = 0; k < four.sources.size(); ++k) EXPECT_TRUE(four.sources[k]) << scene << ": source " << k;
    // At once, in the battle: the music follows "MUSIC", the other sources "SOUND".
    EXPECT_EQ(Source("MusicBg")->mute, s.music == 0) << scene;
    // The pairs that differ tell the two settings apart: at i = 1, music 1 and sound 0, MusicBg
    // must be unmuted while these three are muted.
    EXPECT_EQ(Source("MusicCountTime")->mute, s.sound == 0) << scene;
    EXPECT_EQ(Source("SoundDame")->mute, s.sound == 0) << scene;
    EXPECT_EQ(Source("SoundHit")->mute, s.sound == 0) << scene;
  }
}

// One battle of Classic 1 through the music's whole table, then the ways out of a battle.
TEST_F(BattleSoundTest, TheMusicFollowsTheBattle) {
  // Exactly one state is expected after each row. Paused still means that the music source holds a
  // track, unlike Nothing; Countdown means that the countdown plays and the music does not.
  enum class Heard { Nothing, Countdown, Music, Paused };
  struct Row {
    const char* what;
    // Run once, just before the row is checked. An ASSERT inside such a lambda leaves only the
    // lambda, so the row's own checks still run after it.
    std::function<void()> act;
    Heard heard;
  };
  auto flow = [] { return GUIManager::Instance.get(); };
  // Written by the pause row and read by the resume row. It is declared before the table because
  // the lambdas capture it by reference.
  float pausedAt = 0;
  // The rows form one sequence: each starts from the state the row before it left, so they cannot
  // be reordered or run alone.
  const Row rows[] = {
      {"the opening", [] {}, Heard::Nothing},
      {"START plays the countdown", [&] { ASSERT_TRUE(Click("GUI_/panelMission/Card/btnStart")); }, Heard::Countdown},
      {"the end of the countdown starts a track", [&] { RunFor(4.1f); }, Heard::Music},
      {"pause holds it",
       [&] {
         // A second of play moves the track off its start, so that a resume which began the track
         // again would fall below pausedAt and be noticed.
         RunFor(1);
         ASSERT_TRUE(Click("GUI_/Canvas/btnPause"));
         pausedAt = Music()->time();
       },
       Heard::Paused},
      {"resume plays it on",
       [&] {
         // Time passes during the pause on purpose. Had the track run on silently, it would stand
         // near pausedAt + 1, beyond the half second allowed below; a true resume has moved on by
         // only two frames.
         RunFor(1);
         ASSERT_TRUE(Click("GUI_/panelPause/Card/btnResume"));
         Frames(2);
         EXPECT_GE(Music()->time(), pausedAt) << "from where it was";
         EXPECT_LT(Music()->time(), pausedAt + 0.5f) << "not on through the pause";
       },
       Heard::Music},
      {"a loss stops it", [&] { flow()->OnLose(); }, Heard::Nothing},
      {"a revive starts it again", [&] { flow()->revivePlayer(); }, Heard::Music},
      {"a win stops it", [&] { flow()->OnCompleted(); }, Heard::Nothing},
      {"a new battle after a restart", [&] { Open(1); }, Heard::Nothing},
      {"", [&] { StartBattle(); }, Heard::Music},
      {"to the level list stops it", [&] { flow()->click_ToLevels(); }, Heard::Nothing},
      {"", [&] { Open(1), StartBattle(); }, Heard::Music},
      {"to the menu stops it", [&] { flow()->ToMainMenu(); }, Heard::Nothing},
  };
  // Opened ahead of the table, because the first row does nothing and checks the level as it
  // stands.
  Open(1);
  for (const Row& row : rows) {
    row.act();
    AudioSource* music = Music();
    AudioSource* countdown = MusicManager::Instance->adCountTime;
    ASSERT_NE(music, nullptr) << row.what;
    // Checked in both directions on every row, so a countdown that runs on into the music or
    // through a pause fails as well.
    EXPECT_EQ(countdown->isPlaying(), row.heard == Heard::Countdown) << row.what;
    AudioSource::Sounding now;
    // True for a held track too, which is why the Paused row expects it. The details in now are
    // read only when this is true.
    const bool sounding = music->sounding(now);
    EXPECT_EQ(sounding, row.heard == Heard::Music || row.heard == Heard::Paused) << row.what;
    if (!sounding) continue;
    EXPECT_EQ(now.paused, row.heard == Heard::Paused) << row.what;
    EXPECT_TRUE(now.loop) << row.what;
    // Membership is checked instead of one fixed track, so the test holds whichever of them was
    // started.
    EXPECT_NE(std::find(MusicManager::Instance->clipsBG.begin(), MusicManager::Instance->clipsBG.end(), music->clip),
              MusicManager::Instance->clipsBG.end())
        << row.what << ": one of the tracks";
  }
}

// Shots and saw blades sound in a real level, under the sound setting.
TEST_F(BattleSoundTest, ShotsAndSawsSoundUnderTheSoundSetting) {
  // The sounds must play in both passes: with the setting at 0 the sources still sound and only
  // their mute flag differs.
  for (int sound : {1, 0}) {
    PlayerPrefs::SetInt(keys::Sound, sound);
    // The same seed in both passes, so that the setting is the intended difference between them.
    Random::InitState(7);
    // The scene is loaded by name below, so the campaign's mode and level are set by hand to agree
    // with it.
    session().campaign.nameMode = "Gunfight";
    session().campaign.nameLevel = "3";
    ASSERT_TRUE(SceneManager::LoadSceneNow("Gunfight_3"));  // the player's pistol and a saw blade
    Frames(1);
    HoldEnemies();  // nothing knocks the pistol out of the player's hand
    StartBattle();
    BulletPoolingManager* pool = BulletPoolingManager::Instance;
    const std::vector<SawBladeScript*> saws = FindObjectsOfType<SawBladeScript>();
    ASSERT_TRUE(pool && pool->ad);
    ASSERT_FALSE(saws.empty());
    bool shot = false, sawed = false;
    // Ends as soon as both sounds have been heard; the 600 frames bound the wait when one never
    // comes.
    for (int frame = 0; frame < 600 && !(shot && sawed); ++frame) {
      Frames(1);
      AudioSource::Sounding now;
      if (pool->ad->sounding(now)) shot = now.clip->fileName() == "shot.wav";
      for (SawBladeScript* saw : saws)
        if (saw->ads->sounding(now)) sawed = now.clip->fileName() == "saw.wav";
    }
    EXPECT_TRUE(shot) << "SOUND " << sound;
    EXPECT_TRUE(sawed) << "SOUND " << sound;
    EXPECT_EQ(pool->ad->mute, sound == 0);
    for (SawBladeScript* saw : saws) EXPECT_EQ(saw->ads->mute, sound == 0);
  }
}

class VideoSoundTest : public testing::MenuTest {};

// The free-coins video turns the four sources down and gives them back their own volumes.
TEST_F(VideoSoundTest, TheFreeCoinsVideoTurnsTheFourSourcesDownAndBackUp) {
  SecondLaunch();
  PlayerPrefs::SetInt(keys::WatchAdNum, 5);
  OpenMenu();
  const char* names[] = {"SoundDame", "SoundHit", "MusicCountTime", "MusicBg"};
  // Filled in the order of names, so before[3] is the volume of MusicBg.
  std::vector<float> before;
  for (const char* name : names) {
    ASSERT_NE(Source(name), nullptr) << name;
    before.push_back(Source(name)->volume);
  }
  // This keeps the last check meaningful: a panel that simply set every source back to 1 would get
  // this one wrong.
  EXPECT_LT(before[3], 1.f) << "the music plays below full volume";
  // Shown by its readiness check when a video is ready; shown here directly.
  Transform* slot = Find("GUI_")->transform()->Find("GUIStart/HomeRewards/FreeCoins");
  ASSERT_NE(slot, nullptr);
  GameObject* freeCoins = slot->gameObject();
  freeCoins->SetActive(true);
  ADGetCoin* panel = freeCoins->GetComponent<ADGetCoin>();
  ASSERT_NE(panel, nullptr);
  panel->OnWatchAD();
  for (const char* name : names) EXPECT_EQ(Source(name)->volume, 0.f) << name << " while the video plays";
  // Sent by hand in place of a finished video. No frame runs before the next check, so the volumes
  // must be back by the time this call returns.
  EventManager::GetInstance().DispatchEvent("home_mfzs_video_success", nullptr);
  // Exact equality is intended: a remembered volume put back is the same float, while one scaled
  // down and up again might not be.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Source(names[i])->volume, before[i]) << names[i] << " after";
}

}  // namespace
}  // namespace game
