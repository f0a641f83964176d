// Every kind of field value: read from a scene, written back, read again; and every wrong
// value reported with its pointer.
#include <gtest/gtest.h>

#include "engine/data/data_build.h"
#include "engine/data/data_fixtures.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_writer.h"

using namespace engine;
using namespace datatest;

namespace {

// Covers each registered field of DataAllFields. Object "a" refers to "b", which comes later in
// the text, so references can be resolved only once all objects exist. A path without "ref" starts
// at the scene's roots, as in "B/Inner"; with "ref" it starts at that object. The second component
// on Inner is disabled so that the enabled flag takes part too.
const char* kAllFieldsScene = R"({"objects": [
  {"id": "a", "name": "A", "tag": "Player", "layer": 3, "active": false,
   "transform": {"position": [1, 2, -3], "angle": 30, "scale": [2, 0.5]},
   "components": [
     {"type": "DataAllFields", "fields": {
       "flag": true, "count": -7, "speed": 0.1, "label": "héllo \"quoted\"",
       "size": [1.5, -2], "offset": [1, 2, 3], "tint": "#FF800040", "flavor": "Bitter",
       "target": {"ref": "b"}, "peer": {"ref": "b", "path": "Inner"}, "anchor": {"path": "B/Inner", "component": "Transform"},
       "sprite": "icons/star",
       "numbers": [3, 2, 1], "colors": [[0, 0.5, 1], [1, 1, 1, 0]], "flavors": ["Sour", "Sweet"],
       "targets": [{"ref": "a"}, null, {"path": "B"}], "peers": [{"ref": "b", "path": "Inner", "component": "DataAllFields", "index": 1}],
       "sprites": ["icons/star", null], "grid": [[1, 2], [], [3]]}}]},
  {"id": "b", "name": "B", "children": [
    {"name": "Inner", "components": [{"type": "DataAllFields", "fields": {"count": 1}},
                                     {"type": "DataAllFields", "enabled": false, "fields": {"count": 2}}]}]}
]})";

// Checks a built scene against the text above and is used for both the first and the second build,
// so both must meet the same expectations. An ASSERT that fails in here ends this function but not
// the calling test.
void ExpectAllFields(GameObject* a, GameObject* b) {
  auto* f = a->GetComponent<DataAllFields>();
  ASSERT_NE(f, nullptr);
  GameObject* inner = Child(b, "Inner");
  ASSERT_NE(inner, nullptr);
  auto innerFields = inner->GetComponents<DataAllFields>();
  ASSERT_EQ(innerFields.size(), 2u);
  EXPECT_FALSE(innerFields[1]->enabled());
  EXPECT_EQ(a->tag, "Player");
  EXPECT_EQ(a->layer(), 3);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->localPosition(), (Vector3{1, 2, -3}));
  EXPECT_FLOAT_EQ(a->transform()->localAngle(), 30);
  // The text gives two numbers for the scale; the missing z becomes 1, not 0, which would flatten
  // the object.
  EXPECT_EQ(a->transform()->localScale(), (Vector3{2, 0.5f, 1}));
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->count, -7);
  // The text is read as a number and narrowed to float, and must land exactly on 0.1f, hence no
  // tolerance.
  EXPECT_EQ(f->speed, 0.1f);
  EXPECT_EQ(f->label, "héllo \"quoted\"");
  EXPECT_EQ(f->size, (Vector2{1.5f, -2}));
  EXPECT_EQ(f->offset, (Vector3{1, 2, 3}));
  // Compared as bytes, since 128 / 255 has no exact float value. The digits FF 80 00 40 are red
  // 255, green 128, blue 0 and alpha 64.
  EXPECT_EQ(Color32::From(f->tint), (Color32{255, 128, 0, 64}));
  EXPECT_EQ(f->flavor, Flavor::Bitter);
  EXPECT_EQ(f->target.get(), b);
  // Without an "index" the first matching component is taken; the peers list below asks for index
  // 1 and gets the second.
  EXPECT_EQ(f->peer.get(), innerFields[0]);
  EXPECT_EQ(f->anchor.get(), inner->transform());
  ASSERT_NE(f->sprite, nullptr);
  EXPECT_EQ(f->sprite->name, "icons/star");
  EXPECT_EQ(f->sprite->text, "a star");
  EXPECT_EQ(f->numbers, (std::vector<int>{3, 2, 1}));
  // Three channels leave alpha at 1, while the fourth number of the second colour sets it to 0.
  EXPECT_EQ(f->colors, (std::vector<Color>{{0, 0.5f, 1, 1}, {1, 1, 1, 0}}));
  EXPECT_EQ(f->flavors, (std::vector<Flavor>{Flavor::Sour, Flavor::Sweet}));
  ASSERT_EQ(f->targets.size(), 3u);
  EXPECT_EQ(f->targets[0].get(), a);
  // A null in a list keeps its place as an empty handle, so the entries after it do not move up.
  EXPECT_EQ(f->targets[1].get(), nullptr);
  EXPECT_EQ(f->targets[2].get(), b);
  ASSERT_EQ(f->peers.size(), 1u);
  EXPECT_EQ(f->peers[0].get(), innerFields[1]);
  ASSERT_EQ(f->sprites.size(), 2u);
  EXPECT_EQ(f->sprites[0], f->sprite) << "a resource is loaded once";
  EXPECT_EQ(f->sprites[1], nullptr);
  EXPECT_EQ(f->grid, (std::vector<std::vector<float>>{{1, 2}, {}, {3}}));
}

TEST(FieldValuesTest, EveryFieldTypeSurvivesARoundTrip) {
  // Must come before the build, since the sprite fields are loaded from this folder while the
  // scene is being built.
  AssetsFolder assets;
  assets.Write("resources/icons/star.testsprite", "a star");
  World w;
  Built first = BuildSceneText(w, kAllFieldsScene);
  ASSERT_TRUE(first.errors.empty()) << first.firstError();
  ASSERT_EQ(first.roots.size(), 2u);
  ExpectAllFields(first.roots[0], first.roots[1]);

  const std::string written = WriteDataText(SceneWriter::Write(first.roots));
  // Removes the first set of objects, and the flush carries that out at once instead of at the end
  // of a frame. The second build then starts in a world without them, and its references cannot
  // land on old objects.
  for (GameObject* r : first.roots) Destroy(r);
  w.FlushDestroyed();
  Built second = BuildSceneText(w, written);
  ASSERT_TRUE(second.errors.empty()) << second.firstError() << "\n" << written;
  ASSERT_EQ(second.roots.size(), 2u);
  ExpectAllFields(second.roots[0], second.roots[1]);
  // Writing the rebuilt scene must give the same text again, which also catches a loss that
  // ExpectAllFields does not look at.
  EXPECT_EQ(WriteDataText(SceneWriter::Write(second.roots)), written) << "writing is stable";
}

TEST(FieldValuesTest, WrongValuesAreReportedWithTheirPointer) {
  AssetsFolder assets;
  assets.Write("resources/icons/star.testsprite", "a star");
  // This text makes the test loader fail, which gives the case where a file exists but cannot be
  // used.
  assets.Write("resources/icons/bad.testsprite", "broken");
  // The first string is pasted between the braces of the component's "fields"; the second is the
  // expected error from the component's pointer onwards.
  struct Case {
    const char* fields;
    const char* error;
  };
  // Each row holds a single mistake. Several sit just past a limit: 3000000000 is above
  // 2147483647, "#12345" is one digit short, and index 2 is asked for where indices 0 and 1 exist.
  // Inside lists the pointer goes on to the element, so [[1], [true]] is reported at
  // /fields/grid/1/0. Reference errors point at the key at fault, such as /ref or /path, or at the
  // field when the keys are fine but do not fit it.
  const Case cases[] = {
      {R"("flag": 1)", "/fields/flag: expected a boolean, found an integer"},
      {R"("count": 1.5)", "/fields/count: expected an integer, found a number"},
      {R"("count": 3000000000)", "/fields/count: expected an integer that fits 32 bits, found 3000000000"},
      {R"("speed": "fast")", "/fields/speed: expected a number, found a string"},
      {R"("speed": 1e300)", "/fields/speed: expected a number within the range of a float"},
      {R"("label": null)", "/fields/label: expected a string, found null"},
      {R"("size": [1])", "/fields/size: expected a vector [x, y], found an array of 1"},
      {R"("size": [1, "2"])", "/fields/size/1: expected a number, found a string"},
      {R"("offset": {"x": 1})", "/fields/offset: expected a vector [x, y] or [x, y, z], found an object"},
      {R"("tint": "#12345")", "/fields/tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12345\""},
      {R"("tint": [1, 2, 0])", "/fields/tint/1: expected a colour channel in 0..1, found 2.000000"},
      {R"("flavor": "Salty")", "/fields/flavor: expected one of \"Sweet\", \"Sour\", \"Bitter\", found \"Salty\""},
      {R"("flavor": 1)", "/fields/flavor: expected one of \"Sweet\", \"Sour\", \"Bitter\", found an integer"},
      {R"("target": "B")", "/fields/target: expected an object reference {\"ref\": ...} or null, found a string"},
      {R"("target": {"ref": "nobody"})", "/fields/target/ref: no object with the id \"nobody\" in this file"},
      {R"("target": {"path": "B/Nowhere"})", "/fields/target/path: no object at the path \"B/Nowhere\""},
      {R"("target": {"ref": "b", "path": "Nope"})", "/fields/target/path: \"B\" has no child at \"Nope\""},
      {R"("target": {"ref": "b", "component": "DataAllFields"})",
       "/fields/target: this field holds an object: \"component\" and \"index\" do not apply"},
      {R"("target": {"ref": "b", "prefab": "x"})", "/fields/target: give either \"ref\" or \"prefab\", not both"},
      {R"("target": {"ref": "b", "id": "b"})",
       "/fields/target/id: unknown key \"id\"; expected one of \"ref\", \"path\", \"prefab\", \"component\", "
       "\"index\""},
      {R"("target": {"prefab": "missing"})",
       "/fields/target/prefab: no prefab \"missing\" (there is no file resources/missing.prefab.json)"},
      {R"("peer": {"ref": "b"})", "/fields/peer: \"B\" has no DataAllFields component"},
      {R"("peer": {"ref": "b", "path": "Inner", "index": 2})",
       "/fields/peer: \"Inner\" has only 2 DataAllFields components"},
      {R"("peer": {"ref": "b", "path": "Inner", "component": "Transform"})",
       "/fields/peer/component: a Transform is not a DataAllFields (the field needs one)"},
      {R"("sprite": "icons/moon")",
       "/fields/sprite: no TestSprite named \"icons/moon\" (looked for resources/icons/moon.testsprite)"},
      {R"("sprite": "icons/bad")", "/fields/sprite: resources/icons/bad.testsprite: the sprite file is damaged"},
      {R"("sprite": "../secret")",
       "/fields/sprite: \"../secret\" is not a resource name (a relative path without \"..\")"},
      {R"("sprite": 3)", "/fields/sprite: expected a resource name or null, found an integer"},
      {R"("numbers": [1, "two"])", "/fields/numbers/1: expected an integer, found a string"},
      {R"("numbers": 1)", "/fields/numbers: expected a list (each an integer), found an integer"},
      {R"("grid": [[1], [true]])", "/fields/grid/1/0: expected a number, found a boolean"},
      {R"("targets": [{"ref": "a"}, {"ref": "zz"}])",
       "/fields/targets/1/ref: no object with the id \"zz\" in this file"},
      {R"("nope": 1)",
       "/fields/nope: DataAllFields has no field \"nope\" (its fields: flag, count, speed, label, size, "
       "offset, tint, flavor, target, peer, anchor, sprite, numbers, colors, flavors, targets, peers, sprites, grid)"},
  };
  for (const Case& c : cases) {
    // A fresh world for each row, so objects from one broken scene cannot affect the next row.
    World w;
    // The second object is what the rows refer to: "b" has no DataAllFields itself, while its
    // child Inner has two. That is why {"ref": "b"} alone fails for a component field and "index":
    // 2 is just out of range.
    const std::string scene =
        std::string(R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "DataAllFields", "fields": {)") +
        c.fields + R"(}}]}, {"id": "b", "name": "B", "children": [{"name": "Inner", "components": [
                                 {"type": "DataAllFields"}, {"type": "DataAllFields"}]}]}]})";
    Built b = BuildSceneText(w, scene);
    // Exactly one error is wanted: a wrong value must not set off follow-up messages. The index
    // below also relies on the list not being empty.
    ASSERT_EQ(b.errors.size(), 1u) << c.fields << "\n" << ::testing::PrintToString(b.lines());
    EXPECT_EQ(b.errors[0].ToString(), std::string("s.scene.json: /objects/0/components/0") + c.error) << c.fields;
    EXPECT_TRUE(b.roots.empty());
    // Objects made before the error was found are destroyed with a delay, so the flush has to come
    // before the world is checked for leftovers.
    w.FlushDestroyed();
    EXPECT_TRUE(w.RootObjects().empty()) << "nothing of a broken scene stays: " << c.fields;
  }
}

TEST(FieldValuesTest, ReportsEveryErrorOfAFileNotOnlyTheFirst) {
  World w;
  // The mistakes are spread over two objects and several levels. An unknown component type must
  // not keep the next component, or the next object, from being checked.
  Built b = BuildSceneText(w, R"({"objects": [
      {"name": "A", "components": [{"type": "Nope"}, {"type": "DataAllFields", "fields": {"count": "x", "speed": "y"}}]},
      {"name": "B", "layer": "NoSuchLayer", "active": 1, "transform": {"position": [0], "spin": 2}}]})");
  // The list follows the order in which the builder checks things, not the order of the text:
  // "spin" is reported before "position" because unknown keys are checked first, and "active"
  // comes last although it is written before the transform. Changing the order of checks changes
  // this expectation.
  EXPECT_EQ(
      b.lines(),
      (std::vector<std::string>{
          "s.scene.json: /objects/0/components/0/type: unknown component type \"Nope\"",
          "s.scene.json: /objects/0/components/1/fields/count: expected an integer, found a string",
          "s.scene.json: /objects/0/components/1/fields/speed: expected a number, found a string",
          "s.scene.json: /objects/1/layer: unknown layer \"NoSuchLayer\" (layers are named in settings/layers.json)",
          "s.scene.json: /objects/1/transform/spin: unknown key \"spin\"; expected one of \"position\", \"angle\", "
          "\"scale\"",
          "s.scene.json: /objects/1/transform/position: expected a vector [x, y] or [x, y, z], found an array of 1",
          "s.scene.json: /objects/1/active: expected a boolean, found an integer",
      }));
}

}  // namespace
