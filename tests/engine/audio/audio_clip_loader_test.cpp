// Sounds by name from the assets folder, as scenes and components ask for them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/data_build.h"
#include "engine/scene/resources.h"
#include "engine/support/temp_folder.h"

using namespace engine;

namespace {

// Loads sounds by resource name, directly and through a scene's AudioSource, and checks the clip
// or the error text that comes back. The assets root and the cache of loaded resources are shared
// by the whole program, so each test sets the root it needs first. TearDown then points the root
// back at the game's assets and empties the cache, so nothing from a temporary folder reaches the
// next test.
struct AudioClipLoaderTest : ::testing::Test {
  void TearDown() override {
    Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
    Resources::UnloadAll();
  }
};

TEST_F(AudioClipLoaderTest, GameSoundsLoadByNameAsWavOrOgg) {
  Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
  // The name has no extension; the loader finds the WAV or OGG file itself.
  auto dead = Resources::Load<AudioClip>("sounds/dead");
  auto music = Resources::Load<AudioClip>("sounds/music_b");
  ASSERT_TRUE(dead);
  ASSERT_TRUE(music);
  EXPECT_EQ(dead->name, "sounds/dead");
  EXPECT_FLOAT_EQ(dead->length(), 0.5f);
  EXPECT_FLOAT_EQ(music->length(), 4.f);
  // Compares pointers: the second load must return the same clip object.
  EXPECT_EQ(Resources::Load<AudioClip>("sounds/dead"), dead) << "cached";
}

TEST_F(AudioClipLoaderTest, DamagedOrMissingSoundNamesTheFile) {
  engine::testing::TempFolder assets;
  std::filesystem::create_directories(assets / "resources/sounds");
  // The RIFF and WAVE marks make it recognisable as a WAV, so the error is about damage and not
  // about an unknown format.
  std::ofstream(assets / "resources/sounds/broken.wav") << "RIFF0000WAVEjunk";
  Resources::SetAssetsRoot(assets.str());
  std::string error;
  // This form takes the type at run time and reports the failure through error.
  EXPECT_EQ(Resources::Load(std::string("sounds/broken"), typeid(AudioClip), &error), nullptr);
  EXPECT_NE(error.find("resources/sounds/broken.wav: a damaged WAV file"), std::string::npos) << error;
  EXPECT_EQ(Resources::Load(std::string("sounds/none"), typeid(AudioClip), &error), nullptr);
  EXPECT_NE(error.find("sounds/none"), std::string::npos) << error;
}

TEST_F(AudioClipLoaderTest, SceneSourceGetsItsClipByNameAndPlaysOnAwake) {
  Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
  World world;
  auto b = datatest::BuildSceneText(world, R"({"objects": [
    {"name": "Music", "tag": "MUSIC", "components": [{"type": "AudioSource",
      "fields": {"clip": "sounds/music_a", "loop": true, "volume": 0.5}}]},
    {"name": "Fx", "components": [{"type": "AudioSource", "fields": {"clip": null, "playOnAwake": false}}]}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  auto* music = b.roots[0]->GetComponent<AudioSource>();
  ASSERT_TRUE(music && music->clip);
  EXPECT_EQ(music->clip->name, "sounds/music_a");
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->volume, 0.5f);
  // Longer than the 4 s music, so only looping can keep it playing.
  world.Frame(9.f);
  EXPECT_TRUE(music->isPlaying()) << "looping";
  // This source has no clip and playOnAwake off, so waking must leave it idle.
  EXPECT_FALSE(b.roots[1]->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
