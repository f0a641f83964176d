// The marker above each fighter before the fight: sprite by the root's tag and by whether the
// scene is a two-player arena, its place and size, its log lines, hidden once controls are live.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "../../engine/support/temp_folder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/state/session.h"
#include "movement_fixture.h"

namespace movement_test {
namespace {

// One row of the table, in the order scene, tag, expected sprite name. The sprite is compared with
// the name of the sprite the marker's renderer holds, not with a file name.
struct MarkerCase {
  const char* scene;
  const char* tag;
  const char* sprite;  // "" when the fighter gets no marker
};

// GoogleTest prints a failing row through this operator; without it the report would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const MarkerCase& c) { return os << c.tag << " in " << c.scene; }

// An assets folder with three empty arenas and the game's marker sprites.
class MarkerTest : public MovementFixture, public ::testing::WithParamInterface<MarkerCase> {
 protected:
  void SetUp() override {
    MovementFixture::SetUp();
    namespace fs = std::filesystem;
    const fs::path source = fs::path(RAGBRAWL_SOURCE_DIR) / "assets" / "resources";
    fs::create_directories(assets.path() / "settings");
    fs::create_directories(assets.path() / "scenes");
    fs::create_directories(assets.path() / "resources");
    // The listed names, the scene files written below and the scenes in the test table must stay
    // in step, because the test asserts that each scene loads.
    engine::testing::WriteFile(assets / "settings/build.json", R"({"scenes": ["Arena", "2 Player", "2PlayerBoxer"]})");
    for (const char* scene : {"Arena", "2 Player", "2PlayerBoxer"})
      engine::testing::WriteFile(assets / ("scenes/" + std::string(scene) + ".scene.json"), R"({"objects": []})");
    // The sprites are copied from the repository's own assets, so the test runs on the game's real
    // sprite data. copy_file throws if a source is gone, which fails the test before its body
    // runs.
    for (const char* sprite : {"jtzs_wo", "jtzs_di", "jtzs_wj1", "jtzs_wj2"}) {
      const std::string file = std::string(sprite) + ".sprite.json";
      fs::copy_file(source / file, assets.path() / "resources" / file);
    }
    Resources::SetAssetsRoot(assets.str());
  }
  void TearDown() override {
    // The world goes first, while its asset folder is still the root. The root is then set back,
    // since it outlives the test and later ones would otherwise look in the temporary folder.
    MovementFixture::TearDown();
    Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
  }

  Transform* Marker() const { return movement->transform()->Find("arrow"); }

  engine::testing::TempFolder assets;
};

TEST_P(MarkerTest, SpriteFollowsTagAndScene) {
  const MarkerCase& c = GetParam();
  // The scene has to be loaded before the fighter's first frame, because the expected sprite
  // depends on the scene's name as well as on the tag.
  ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene));
  MakeFighter(-5, c.tag);
  Frames(1);
  const bool twoPlayers = std::string(c.scene) != "Arena";
  // The untagged row expects no child and an empty reference, yet the scene's name is still
  // logged. The return keeps the checks below from using a null marker.
  if (std::string(c.sprite).empty()) {
    EXPECT_EQ(Marker(), nullptr);
    EXPECT_FALSE(movement->arrow);
    EXPECT_TRUE(log.Contains(std::string("现在激活场景的名字：") + c.scene));
    return;
  }
  ASSERT_NE(Marker(), nullptr);
  EXPECT_EQ(movement->arrow.get(), Marker()->gameObject());
  EXPECT_EQ(Marker()->localPosition(), Vector3(0, 2.6f, 0));
  EXPECT_EQ(Marker()->localScale(), Vector3(3, 3, 3));
  auto* renderer = Marker()->gameObject()->GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->sprite);
  EXPECT_EQ(renderer->sprite->name, c.sprite);
  EXPECT_EQ(log.Count("双人模式"), twoPlayers ? 1 : 0);
  EXPECT_FALSE(log.HasLine(LogLevel::Error, {}));
}

// In both two-player scenes the Player tag takes jtzs_wj2 and the Enemy tag jtzs_wj1, the reverse
// of what the digits suggest.
INSTANTIATE_TEST_SUITE_P(
    TagsAndScenes, MarkerTest,
    ::testing::Values(MarkerCase{"Arena", "Player", "jtzs_wo"}, MarkerCase{"Arena", "Enemy", "jtzs_di"},
                      MarkerCase{"2 Player", "Player", "jtzs_wj2"}, MarkerCase{"2 Player", "Enemy", "jtzs_wj1"},
                      MarkerCase{"2PlayerBoxer", "Player", "jtzs_wj2"}, MarkerCase{"2PlayerBoxer", "Enemy", "jtzs_wj1"},
                      MarkerCase{"Arena", "Untagged", ""}));

TEST_F(MovementFixture, MarkerHidesForGoodOnceControlsAreLive) {
  MakeFighter();
  Frames(2);
  Transform* marker = movement->transform()->Find("arrow");
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->gameObject()->activeSelf());
  session().ui.isJS = true;
  Frames(1);
  EXPECT_FALSE(marker->gameObject()->activeSelf());
  // Clearing the flag again must not bring the marker back, so hiding is one-way and does not
  // simply follow isJS.
  session().ui.isJS = false;
  Frames(3);
  EXPECT_FALSE(marker->gameObject()->activeSelf());
}

TEST_F(MovementFixture, MarkerHidesEvenWhileSteeringIsLocked) {
  MakeFighter();
  Frames(1);
  // The knock locks steering for 0.5 s and the next frame lasts only 1/60 s, so the marker has to
  // hide while the lock still holds.
  movement->add_force({0, 1});
  session().ui.isJS = true;
  Frames(1);
  EXPECT_FALSE(movement->arrow->activeSelf());
}

}  // namespace
}  // namespace movement_test
