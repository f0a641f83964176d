// Data a hostile or careless hand wrote: finite but absurd physical values, deep prefab
// chains, NUL bytes, files that are pipes or devices, and what only the asset checker sees.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_checker.h"
#include "engine/data/data_build.h"
#include "engine/data/data_fixtures.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/resources.h"
#include "engine/support/temp_folder.h"

using namespace engine;
using namespace datatest;

namespace {

namespace fs = std::filesystem;

// Wraps one object named "Limb" in a scene, so an error path starts with /objects/0/transform or
// /objects/0/components/N. Both arguments are pasted in as raw JSON without escaping: transform
// must be a complete object, components a comma-separated list of objects without the outer
// brackets.
std::string Body(const std::string& transform, const std::string& components) {
  return R"({"objects": [{"name": "Limb", "transform": )" + transform + R"(, "components": [)" + components + "]}]}";
}

TEST(HostileDataTest, PhysicalValuesOutsideTheirRangeAreRefused) {
  struct Case {
    // Names the row in failure messages; it plays no part in the comparison.
    const char* what;
    std::string scene;
    std::string error;  // empty: the scene builds
  };
  const std::string plain = R"({"position": [1, 2]})";
  // Joint cases put this body first, which makes the joint component 1 and explains the
  // components/1 in their expected paths.
  const std::string rb = R"({"type": "Rigidbody2D"})";
  // 1e38 still fits a 32-bit float, whose largest value is about 3.4e38, so a test for infinity
  // alone would let it through; only the range of the field refuses it. For a vector the path ends
  // in the index of the bad element: the anchor [0, 1e38] fails at anchor/1, while its first
  // element passes. The sane row sits on several limits on purpose, with friction 0 and bounciness
  // 1, to show that the ends of a range are allowed.
  const Case cases[] = {
      {"negative friction", Body(plain, R"({"type": "BoxCollider2D", "fields": {"friction": -1}})"),
       "/objects/0/components/0/fields/friction: expected a number in 0..100, found -1"},
      {"huge bounciness", Body(plain, R"({"type": "CircleCollider2D", "fields": {"bounciness": 1e38}})"),
       "/objects/0/components/0/fields/bounciness: expected a number in 0..1, found 1e+38"},
      {"huge mass", Body(plain, R"({"type": "Rigidbody2D", "fields": {"mass": 1e38}})"),
       "/objects/0/components/0/fields/mass: expected a number in 0.0001..1e+06, found 1e+38"},
      {"zero mass", Body(plain, R"({"type": "Rigidbody2D", "fields": {"mass": 0}})"),
       "/objects/0/components/0/fields/mass: expected a number in 0.0001..1e+06, found 0"},
      {"far anchor", Body(plain, rb + R"(, {"type": "HingeJoint2D", "fields": {"anchor": [0, 1e38]}})"),
       "/objects/0/components/1/fields/anchor/1: expected a number in -10000..10000, found 1e+38"},
      {"far weld anchor", Body(plain, rb + R"(, {"type": "FixedJoint2D", "fields": {"connectedAnchor": [-1e38, 0]}})"),
       "/objects/0/components/1/fields/connectedAnchor/0: expected a number in -10000..10000, found -1e+38"},
      {"negative break force", Body(plain, rb + R"(, {"type": "FixedJoint2D", "fields": {"breakForce": -5}})"),
       "/objects/0/components/1/fields/breakForce: expected a number in 0 or more, found -5"},
      {"huge box", Body(plain, R"({"type": "BoxCollider2D", "fields": {"size": [1e38, 1]}})"),
       "/objects/0/components/0/fields/size/0: expected a number in 0..10000, found 1e+38"},
      {"huge scale", Body(R"({"scale": [1e38, 1]})", rb),
       "/objects/0/transform/scale/0: expected a number in -10000..10000, found 1e+38"},
      {"far position", Body(R"({"position": [0, 1e38]})", rb),
       "/objects/0/transform/position/1: expected a number in -100000..100000, found 1e+38"},
      {"sane values",
       Body(R"({"position": [3, -2], "scale": [0.5, 2]})",
            R"({"type": "Rigidbody2D", "fields": {"mass": 2.5}},
                              {"type": "BoxCollider2D", "fields": {"friction": 0, "bounciness": 1, "size": [1, 0.2]}},
                              {"type": "HingeJoint2D", "fields": {"anchor": [0, 0.5], "limitsMin": -90}})"),
       ""},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, so objects built by one row cannot be counted in another.
    World world;
    Built b = BuildSceneText(world, c.scene, true);
    if (c.error.empty()) {
      EXPECT_TRUE(b.errors.empty()) << c.what << ": " << b.firstError();
      EXPECT_EQ(b.roots.size(), 1u) << c.what;
    } else {
      // The file name in front is the one BuildSceneText reports for its text. It is added here so
      // that the table holds just the path and the message. Comparing the whole string also pins
      // how the numbers are printed, such as 1e+06 for the upper mass limit.
      EXPECT_EQ(b.firstError(), "s.scene.json: " + c.error) << c.what;
      EXPECT_TRUE(b.roots.empty()) << c.what << ": a refused scene builds nothing";
    }
  }
}

TEST(HostileDataTest, ARefusedValueNeverReachesTheComponent) {
  // Refused before it is read, not read and then complained about.
  World world;
  Built b = BuildSceneText(
      world, Body(R"({"position": [0, 0]})", R"({"type": "Rigidbody2D", "fields": {"mass": 1e38}})"), true);
  // One bad value must give exactly one error. If the mass were passed on after the refusal and
  // something further down complained as well, the count would be two.
  ASSERT_EQ(b.errors.size(), 1u);
}

TEST(HostileDataTest, AChainOfVariantsAtTheNestingLimitSaysSo) {
  AssetsFolder assets;
  // Writes V0 to V16, 17 prefabs in which V0 names V1, V1 names V2 and so on, and V16 is a plain
  // leaf. The chain ends, so it is no cycle, but V16 is the 17th prefab counted from V0, one more
  // than the limit of 16.
  for (int i = 0; i < 17; ++i)
    assets.Write(
        "resources/V" + std::to_string(i) + ".prefab.json",
        i == 16 ? R"({"root": {"name": "Leaf"}})" : R"({"root": {"prefab": "V)" + std::to_string(i + 1) + R"("}})");
  World world;
  Built b = BuildSceneText(world, R"({"objects": [{"prefab": "V0"}]})");
  ASSERT_FALSE(b.errors.empty());
  // The error belongs to V15, the file holding the reference that goes one step too deep, and not
  // to the scene where the chain began. It is looked for at the end of the list, so errors before
  // it do not matter here.
  EXPECT_EQ(b.errors.back().ToString(),
            "resources/V15.prefab.json: /root/prefab: the prefab \"V16\" is nested more than 16 prefabs deep (the "
            "nesting limit)");
  // A depth limit is also what stops endless recursion, so a long chain could be mistaken for a
  // prefab that includes itself. None of the errors may say so, as that would send the reader
  // looking for a loop that isn't there.
  for (const DataError& e : b.errors) EXPECT_EQ(e.message.find("contains itself"), std::string::npos) << e.ToString();
}

TEST(HostileDataTest, TextAfterANulByteIsNotSilentlyIgnored) {
  std::vector<DataError> errors;
  // The NUL is added as a single char, because a string built from a plain literal would end at
  // it. The part in front is a complete JSON array of 25 characters, offsets 0 to 24, which puts
  // the NUL at offset 25. A parser that stopped there would accept the text and drop the second
  // entry.
  const std::string text = std::string(R"([{"at": 0, "quit": true}])") + '\0' + R"(, {"at": 1, "scene": "X"}])";
  EXPECT_FALSE(ParseDataText(text, "s.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), "s.json: /: not valid JSON: a NUL byte at offset 25");
}

TEST(HostileDataTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  engine::testing::TempFolder dir;
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);  // nobody writes it: a blocking read would hang
  // Reading this one would never reach an end. The check has to look at what the link points to,
  // since a link to a regular file is accepted further down.
  fs::create_symlink("/dev/zero", dir / "zero.json");
  {
    std::ofstream big(dir / "big.json", std::ios::binary);
    // Seeking to the limit and writing one byte makes the file exactly one byte too large, without
    // writing the 32 MiB in front of it. The enclosing block closes the stream, so the byte is on
    // file before the reads start.
    big.seekp(static_cast<std::streamoff>(kMaxDataFileBytes));
    big.put(' ');
  }
  engine::testing::WriteFile(dir / "ok.json", "[1]");
  fs::create_symlink(dir / "ok.json", dir / "link.json");
  const std::pair<const char*, std::string> cases[] = {
      {"fifo.json", "fifo.json: /: cannot read the file: not a regular file"},
      {"zero.json", "zero.json: /: cannot read the file: not a regular file"},
      {"big.json", "big.json: /: cannot read the file: larger than the limit of 33554432 bytes"},
      {"missing.json", "missing.json: /: cannot open the file"},
      {"link.json", ""},  // a link to a regular file is read
  };
  for (const auto& [name, error] : cases) {
    std::vector<DataError> errors;
    const auto doc = ReadDataFile(dir / name, name, errors);
    // A document comes back exactly when no error is expected; a refusal must not return a partly
    // read one.
    EXPECT_EQ(doc.has_value(), error.empty()) << name;
    EXPECT_EQ(errors.empty() ? "" : errors[0].ToString(), error) << name;
  }
}

// ---- what only the asset checker sees ----

void WriteMinimalFolder(AssetsFolder& assets) {
  assets.Write("settings/build.json", R"({"scenes": ["Menu"]})");
  assets.Write("scenes/Menu.scene.json", R"({"objects": []})");
}

TEST(HostileDataTest, TheCheckerRefusesAnEmptyBuildList) {
  AssetsFolder assets;
  WriteMinimalFolder(assets);
  // Replaces the list from the minimal folder. The complete error list is compared, so the Menu
  // scene, now named by no list, must not add an error of its own.
  assets.Write("settings/build.json", R"({"scenes": []})");
  const AssetCheckReport r = AssetChecker::CheckAll();
  EXPECT_EQ(ErrorLines(r.errors),
            (std::vector<std::string>{
                "settings/build.json: /scenes: the build list names no scene: the game has none to start"}));
}

TEST(HostileDataTest, TheCheckerRefusesAJointConnectedToItsOwnBody) {
  AssetsFolder assets;
  WriteMinimalFolder(assets);
  // Arm refers to its own id and is refused. Leg has the same joint pointing at Arm, a different
  // body, and must stay out of the errors; it guards against a check that objects to any reference
  // to "arm".
  assets.Write("scenes/Menu.scene.json", R"({"objects": [{"name": "Arena", "children": [
    {"id": "arm", "name": "Arm", "components": [{"type": "Rigidbody2D"},
      {"type": "HingeJoint2D", "fields": {"connectedBody": {"ref": "arm"}}}]},
    {"id": "leg", "name": "Leg", "components": [{"type": "Rigidbody2D"},
      {"type": "HingeJoint2D", "fields": {"connectedBody": {"ref": "arm"}}}]}]}]})");
  // No scene uses this prefab, yet it is checked too. The message names the object by its path
  // from the root, which is "Arena/Arm" in the scene and just "Rag" for a prefab's root.
  assets.Write("resources/Rag.prefab.json",
               R"({"root": {"id": "r", "name": "Rag", "components": [{"type": "Rigidbody2D"},
      {"type": "FixedJoint2D", "fields": {"connectedBody": {"ref": "r"}}}]}})");
  const AssetCheckReport r = AssetChecker::CheckAll();
  EXPECT_EQ(ErrorLines(r.errors),
            (std::vector<std::string>{
                "scenes/Menu.scene.json: /: the HingeJoint2D of \"Arena/Arm\" is connected to its own body (connect it "
                "to another body, or to none for a fixed point)",
                "resources/Rag.prefab.json: /: the FixedJoint2D of \"Rag\" is connected to its own body (connect it to "
                "another body, or to none for a fixed point)"}));
}

TEST(HostileDataTest, TheCheckerRefusesDamagedFonts) {
  AssetsFolder assets;
  WriteMinimalFolder(assets);
  std::string font = engine::testing::ReadFile(std::string(RAGBRAWL_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
  // Guards the steps below: with a missing or tiny font, the cut at 3000 bytes and the scrambling
  // from 2000 on would not damage anything.
  ASSERT_GT(font.size(), 100000u);
  assets.Write("fonts/Good.ttf", font);
  assets.Write("fonts/Cut.ttf", font.substr(0, 3000));
  // The loop changes the buffer in place, so the good and the cut copy have to be written before
  // it. Starting at 2000 leaves the table directory at the head of the file intact.
  for (size_t i = 2000; i < font.size(); i += 97) font[i] = '\xAB';  // opens, yet draws nothing
  assets.Write("fonts/Scrambled.ttf", font);
  const AssetCheckReport r = AssetChecker::CheckAll();
  // Three fonts and two errors: the undamaged copy must pass, or the check would be refusing fonts
  // in general.
  ASSERT_EQ(r.errors.size(), 2u) << ErrorLines(r.errors).front();
  EXPECT_EQ(r.errors[0].file, "fonts/Cut.ttf");
  EXPECT_EQ(r.errors[1].file, "fonts/Scrambled.ttf");
  EXPECT_NE(r.errors[1].message.find("damaged"), std::string::npos) << r.errors[1].message;
}

}  // namespace
