// The asset checker lists every problem of an assets folder, and none of a sound one.
#include "engine/assets/asset_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/data/data_fixtures.h"

using namespace engine;
using namespace datatest;

namespace {

// Writes a small but complete assets folder and runs the asset checker over it, first as it is and
// then with a linked file or several faults put in. The folder has two scenes, one prefab and one
// sprite that refer to each other, so each kind of reference has something to resolve. Each test
// starts from this sound state and overwrites or adds files, so the reported errors come from its
// own changes. The checker returns its errors together with counts of the scenes, prefabs and
// resources it looked at.
void WriteSoundFolder(AssetsFolder& assets) {
  assets.Write("settings/build.json", R"({"scenes": ["Menu", "Level_1"]})");
  assets.Write("scenes/Menu.scene.json", R"({"objects": [{"prefab": "ui/Panel", "name": "GUI_"}]})");
  assets.Write("scenes/Level_1.scene.json", R"({"objects": [{"name": "Arena", "components": [{"type": "DataAllFields",
    "fields": {"sprite": "jtzs_wo", "target": {"prefab": "ui/Panel"}}}]}]})");
  // The "ref" points to an object by its id within the same file, here the child "b".
  assets.Write("resources/ui/Panel.prefab.json",
               R"({"root": {"name": "Panel", "children": [{"id": "b", "name": "Button"}],
    "components": [{"type": "DataProbe", "fields": {"other": {"ref": "b"}}}]}})");
  assets.Write("resources/jtzs_wo.testsprite", "marker");
  // This file must be neither an error nor counted, which is why the resources count below is 1.
  assets.Write("resources/notes.txt", "no loader reads this");
}

TEST(AssetCheckerTest, ASoundFolderHasNoErrors) {
  AssetsFolder assets;
  WriteSoundFolder(assets);
  // The journal is shared between tests, so old entries must go before it can show that checking
  // added none.
  Journal().clear();
  AssetCheckReport r = AssetChecker::CheckAll();
  EXPECT_TRUE(r.errors.empty()) << ::testing::PrintToString(ErrorLines(r.errors));
  EXPECT_EQ(r.scenes, 2);
  EXPECT_EQ(r.prefabs, 1);
  EXPECT_EQ(r.resources, 1);
  EXPECT_TRUE(Journal().empty()) << "no game code runs while checking";
}

TEST(AssetCheckerTest, ChecksALinkedFileUnderItsOwnName) {
  // The Debian package links its fonts to the system's copies, outside the assets folder.
  engine::testing::TempFolder elsewhere;
  // The unnamed stream closes at the end of the statement, so the marker is on disk before the
  // checker reads it.
  std::ofstream(elsewhere.path() / "sprite.bin") << "marker";
  AssetsFolder assets;
  WriteSoundFolder(assets);
  assets.Remove("resources/jtzs_wo.testsprite");
  // The target ends in .bin, so the loader can be chosen only by the link's own name.
  std::filesystem::create_symlink(elsewhere.path() / "sprite.bin",
                                  std::filesystem::path(assets.root()) / "resources/jtzs_wo.testsprite");
  AssetCheckReport r = AssetChecker::CheckAll();
  EXPECT_TRUE(r.errors.empty()) << ::testing::PrintToString(ErrorLines(r.errors));
  EXPECT_EQ(r.resources, 1);
}

TEST(AssetCheckerTest, ListsEveryError) {
  AssetsFolder assets;
  WriteSoundFolder(assets);
  assets.Write("settings/build.json", R"({"scenes": ["Menu", "Level_1", "Level_2"]})");
  // Two faults in one component, and both are expected: the checker goes on after the first.
  assets.Write("scenes/Level_1.scene.json", R"({"objects": [{"name": "Arena", "components": [{"type": "DataAllFields",
    "fields": {"sprite": "jtzs_di", "count": 1.5}}]}]})");
  // This scene is not in build.json, yet it is checked and counted.
  assets.Write("scenes/Extra.scene.json", R"({"objects": [{"prefab": "ui/Missing"}]})");
  assets.Write(
      "resources/ui/Broken.prefab.json",
      R"({"root": {"name": "B", "components": [{"type": "DataProbe", "fields": {"other": {"ref": "nope"}}}]}})");
  assets.Write("resources/jtzs_wj1.testsprite", "broken file");
  World outside;  // the checker works in a world of its own
  AssetCheckReport r = AssetChecker::CheckAll();
  // The order is part of the test: settings first, then scenes by name, then resources by path.
  // Each line gives the file and the place inside it, so /scenes/2 is the third entry, Level_2.
  EXPECT_EQ(ErrorLines(r.errors),
            (std::vector<std::string>{
                "settings/build.json: /scenes/2: there is no scene file scenes/Level_2.scene.json",
                "scenes/Extra.scene.json: /objects/0/prefab: no prefab \"ui/Missing\" (there is no file "
                "resources/ui/Missing.prefab.json)",
                "scenes/Level_1.scene.json: /objects/0/components/0/fields/sprite: no TestSprite named \"jtzs_di\" "
                "(looked for resources/jtzs_di.testsprite)",
                "scenes/Level_1.scene.json: /objects/0/components/0/fields/count: expected an integer, found a number",
                "resources/jtzs_wj1.testsprite: /: the sprite file is damaged",
                "resources/ui/Broken.prefab.json: /root/components/0/fields/other/ref: no object with the id \"nope\" "
                "in this file",
            }));
  // Files with errors count too: Menu, Level_1 and Extra, then Panel and Broken.
  EXPECT_EQ(r.scenes, 3);
  EXPECT_EQ(r.prefabs, 2);
  // The checker must make the caller's world current again when it is done.
  EXPECT_EQ(&World::Current(), &outside);
}

}  // namespace
