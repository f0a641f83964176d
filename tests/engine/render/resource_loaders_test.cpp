// Sprites, animation clips and fonts loaded by name through Resources, and the errors bad
// files give (file, JSON pointer, what was expected).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/debug.h"
#include "engine/data/data_fixtures.h"
#include "engine/render/animation_clip.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/scene/resources.h"
#include "engine/support/temp_folder.h"

using namespace engine;

namespace {

// Each test writes its files into the fixture's own assets folder and then asks Resources for them
// by bare name: "limb" finds resources/limb.sprite.json, without folder or ending. A load that
// fails gives a null pointer and a text that says why.
class Loaders : public ::testing::Test {
 protected:
  template <class T>
  std::shared_ptr<T> Load(const std::string& name, std::string* error = nullptr) {
    // Resources::Load gets a string to write to even when the caller wants no message. The
    // caller's string is overwritten on each call, so it holds nothing from an earlier load.
    std::string e;
    // The type passed along tells Resources which kind of asset is wanted. If an asset of another
    // class came back, the cast would turn it into null, and the test would see a failed load.
    auto r = std::dynamic_pointer_cast<T>(Resources::Load(name, typeid(T), &e));
    if (error) *error = e;
    return r;
  }
  datatest::AssetsFolder assets;
};

TEST_F(Loaders, ShapeSpritesComeFromJsonWithTheirSettings) {
  // The file ends with a comment after the JSON object, so this load also needs a parser that
  // accepts comments.
  assets.Write("resources/limb.sprite.json",
               R"({"shape": "Capsule", "size": [0.3, 1.2], "pivot": [0.5, 0], "color": "#FF000080"} // a limb)");
  assets.Write("resources/blade.sprite.json", R"({"shape": "Polygon", "points": [[0, 0], [2, 0], [0, 0.5]]})");
  auto limb = Load<Sprite>("limb");
  ASSERT_TRUE(limb);
  EXPECT_EQ(limb->name, "limb");
  EXPECT_EQ(limb->shape(), SpriteShape::Capsule);
  // The pivot [0.5, 0] is the middle of the bottom edge, so the left side lies at -0.5 * 0.3 =
  // -0.15 and the bottom at 0.
  EXPECT_EQ(limb->localRect(), (Rect{-0.15f, 0, 0.3f, 1.2f}));
  // The last two hex digits are alpha: 0x80 is 128, or about 0.502 of 255.
  EXPECT_NEAR(limb->color().a, 128 / 255.f, 1e-6f);
  auto blade = Load<Sprite>("blade");
  ASSERT_TRUE(blade);
  EXPECT_EQ(blade->polygonTriangles().size(), 3u);
  // The file gives no size, so it is taken from the extent of the points: 2 wide and 0.5 high.
  EXPECT_EQ(blade->size(), (Vector2{2, 0.5f}));
}

TEST_F(Loaders, PicturesComeFromPngAloneOrWithSettings) {
  const std::string png = std::string(RAGBRAWL_SOURCE_DIR) + "/assets/resources/sprites/demo/checker.png";
  // copy_file does not make missing folders, so the target folder has to exist first.
  std::filesystem::create_directories(assets.root() + "/resources/ui");
  std::filesystem::copy_file(png, assets.root() + "/resources/ui/dot.png");
  std::filesystem::copy_file(png, assets.root() + "/resources/ui/big.png");
  // "big" has both a picture and a settings file, and the sizes checked below hold only if the
  // settings are used. The picture's name is given without a folder and is found next to the
  // settings file.
  assets.Write("resources/ui/big.sprite.json", R"({"image": "big.png", "pixelsPerUnit": 2, "pivot": [0, 0]})");
  auto dot = Load<Sprite>("ui/dot");
  ASSERT_TRUE(dot);
  EXPECT_TRUE(dot->isImage());
  EXPECT_EQ(dot->size(), (Vector2{0.08f, 0.08f}));  // 8 pixels at 100 per unit
  ASSERT_EQ(dot->image()->width, 8);
  EXPECT_EQ(dot->image()->pixels[0], (Color32{255, 255, 255, 255}));
  auto big = Load<Sprite>("ui/big");
  ASSERT_TRUE(big);
  // 8 pixels at 2 per unit make 4 units.
  EXPECT_EQ(big->size(), (Vector2{4, 4}));
  EXPECT_EQ(big->localRect().min(), (Vector2{0, 0}));
}

struct BadFile {
  const char* file;
  const char* text;
  std::vector<const char*> parts;  // each must appear in the error
};

// Each file breaks one rule, and the error has to contain the listed pieces, mostly a JSON pointer
// or a few words of the reason. Pointers count from zero: /tracks/0/keys/0/1 is the second entry
// of the first key of the first track. In the clip whose keys run from 1 back to 0, the second key
// is blamed, hence keys/1.
TEST_F(Loaders, BadSpriteAndClipFilesSayWhereAndWhat) {
  const BadFile cases[] = {
      {"resources/a.sprite.json", R"({"shape": "Hexagon"})", {"a.sprite.json", "/shape"}},
      {"resources/b.sprite.json", R"({"shape": "Circle", "radius": 2})", {"/radius", "unknown key"}},
      {"resources/c.sprite.json", R"({"shape": "Circle", "size": [0, 1]})", {"size must be positive"}},
      {"resources/d.sprite.json", R"({"shape": "Polygon", "points": [[0, 0], [1, 1], [2, 2]]})", {"no area"}},
      {"resources/e.sprite.json", R"({"image": "missing.png"})", {"missing.png"}},
      {"resources/f.sprite.json", R"({"shape": "Image"})", {"/image"}},
      {"resources/g.sprite.json", R"({"shape": "Circle", "size": [1, 1],})", {"g.sprite.json"}},
      {"resources/h.anim.json", R"({"tracks": [{"property": "Spin", "keys": [[0, 1]]}]})", {"/tracks/0/property"}},
      {"resources/i.anim.json",
       R"({"tracks": [{"property": "Alpha", "keys": [[1, 1], [0, 0]]}]})",
       {"/tracks/0/keys/1", "time order"}},
      {"resources/j.anim.json", R"({"tracks": [{"property": "Alpha", "keys": []}]})", {"/tracks/0/keys"}},
      {"resources/k.anim.json", R"({"length": -1, "tracks": []})", {"/length"}},
      {"resources/l.anim.json", R"({"tracks": [{"property": "Scale", "keys": [[0, "big"]]}]})", {"/tracks/0/keys/0/1"}},
  };
  for (const BadFile& c : cases) {
    assets.Write(c.file, c.text);
    const std::string file = std::filesystem::path(c.file).filename().string();
    // The name is cut at the first dot, not the last, because these files have a double ending:
    // "a.sprite.json" has to become "a".
    const std::string name = file.substr(0, file.find('.'));
    std::string error;
    const bool anim = std::string(c.file).ends_with(".anim.json");
    // The two loads return pointers to different types, so each is reduced to a yes or no before
    // the branches meet.
    const bool loaded = anim ? Load<AnimationClip>(name, &error) != nullptr : Load<Sprite>(name, &error) != nullptr;
    EXPECT_FALSE(loaded) << c.file;
    for (const char* part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << c.file << ": " << error;
  }
}

TEST_F(Loaders, ClipsKeepTheirTracksInOrder) {
  // A key is a time followed by its values: three for Scale, one for Alpha.
  assets.Write("resources/anim/pop.anim.json", R"({"loop": true, "tracks": [
      {"property": "Scale", "keys": [[0, 0, 0, 1], [0.25, 1.2, 1.2, 1], [0.5, 1, 1, 1]]},
      {"path": "Label", "property": "Alpha", "keys": [[0, 0], [0.5, 1]]}]})");
  auto clip = Load<AnimationClip>("anim/pop");
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->loop);
  // The clip states no length, so the duration is the time of the last key.
  EXPECT_FLOAT_EQ(clip->duration(), 0.5f);
  ASSERT_EQ(clip->tracks.size(), 2u);
  EXPECT_EQ(clip->tracks[1].path, "Label");
  EXPECT_EQ(clip->tracks[1].property, AnimatedProperty::Alpha);
  // 0.125 lies halfway between the keys at 0 and 0.25, so x is halfway from 0 to 1.2.
  EXPECT_FLOAT_EQ(clip->tracks[0].Sample(0.125f).x, 0.6f);
}

TEST_F(Loaders, FontsLoadFromTtfAndBrokenOnesAreRefused) {
  std::filesystem::create_directories(assets.root() + "/resources/fonts");
  std::filesystem::copy_file(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf",
                             assets.root() + "/resources/fonts/Main.ttf");
  // The file exists under the right name, so the load fails on its content and not on the search.
  // The error must still name the file.
  assets.Write("resources/fonts/Broken.ttf", "not a font");
  EXPECT_TRUE(Load<Font>("fonts/Main"));
  std::string error;
  EXPECT_FALSE(Load<Font>("fonts/Broken", &error));
  EXPECT_NE(error.find("Broken.ttf"), std::string::npos) << error;
}

TEST(DefaultFont, TheShippedFontIsFoundInTheAssetsFolder) {
  // The assets root is shared by the whole test program. It is put back straight after the load
  // and before the assertions, because a failed ASSERT leaves the test at once and later tests
  // would then look in the wrong folder.
  const std::string before = Resources::assetsRoot();
  Resources::SetAssetsRoot(std::string(RAGBRAWL_SOURCE_DIR) + "/assets");
  auto f = Font::Default();
  Resources::SetAssetsRoot(before);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->path(), std::string(RAGBRAWL_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
}

// A damaged shipped font: the game still draws with another one, and says which and why.
TEST(DefaultFont, ADamagedShippedFontIsToldAndAnotherIsUsed) {
  engine::testing::TempFolder dir;
  std::filesystem::create_directories(dir / "fonts");
  // The file is in the expected place but its bytes are no font, so it is found and then refused.
  engine::testing::WriteFile(dir / "fonts/DejaVuSans.ttf", std::string(4096, 'x'));
  const std::string before = Resources::assetsRoot();
  Resources::SetAssetsRoot(dir.str());
  // The capture has to begin before the font is loaded, or the warning would be missed.
  Debug::Capture log;
  auto f = Font::Default();
  Resources::SetAssetsRoot(before);
  ASSERT_TRUE(f) << "a font of the source tree or the system";
  EXPECT_NE(f->path(), dir / "fonts/DejaVuSans.ttf");
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"text: cannot load font " + dir / "fonts/DejaVuSans.ttf", "instead"}));
}

}  // namespace
