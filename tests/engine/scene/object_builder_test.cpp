// Scenes and prefabs built from data: ids and paths, prefab instances with overrides, nested
// prefabs, all-or-nothing loading and the moment components wake.
#include "engine/scene/object_builder.h"

#include <gtest/gtest.h>

#include "engine/data/data_build.h"
#include "engine/data/data_fixtures.h"
#include "engine/scene/resources.h"

using namespace engine;
using namespace datatest;

namespace {

// A fighter-like prefab: a root with a probe, two limbs, the second referring to the first.
const char* kLimbPrefab = R"({"root": {"id": "root", "name": "Fighter", "tag": "Enemy",
  "components": [{"type": "DataProbe", "fields": {"label": "root", "other": {"path": "Arm/Hand"}}}],
  "children": [
    {"id": "arm", "name": "Arm", "transform": {"position": [1, 0]}, "children": [
      {"name": "Hand", "components": [{"type": "DataProbe", "fields": {"label": "hand", "number": 1}},
                                      {"type": "DataAllFields", "fields": {"count": 5, "target": {"ref": "root"}}}]}]},
    {"name": "Leg", "components": [{"type": "DataAllFields", "fields": {"target": {"ref": "arm"}, "peer": {"path": "Arm/Hand"}}}]}]}})";

// Tests build scenes from JSON text in a world of their own, with the Fighter prefab ready on
// disk. In that prefab the hand has no id and is found by path, while root and arm have ids. Paths
// written inside a prefab start below its root, so "Arm/Hand" means the same from the root and
// from the leg.
class ObjectBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal of handler calls is shared between tests, so entries from the test before have
    // to go.
    Journal().clear();
    assets.Write("resources/Fighter.prefab.json", kLimbPrefab);
  }
  AssetsFolder assets;
  World world;
};

TEST_F(ObjectBuilderTest, BuildsTreesWithIdsAndPaths) {
  // Three ways to name an object: a path that starts with the name of a root object, an id, and an
  // id followed by a path from that object. The button and the panel are each reached from a
  // component on another root.
  Built b = BuildSceneText(world, R"({"objects": [
    {"id": "gui", "name": "GUI_", "children": [{"name": "panel", "children": [{"id": "btn", "name": "btnNext"}]}]},
    {"name": "Probe", "components": [{"type": "DataProbe", "fields": {"label": "p", "other": {"path": "GUI_/panel/btnNext"}}},
                                     {"type": "DataAllFields", "fields": {"target": {"ref": "btn"}, "targets": [{"ref": "gui", "path": "panel"}]}}]}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  ASSERT_EQ(b.roots.size(), 2u);
  // The path given to Child starts below the object passed in, so "GUI_" is left out here, unlike
  // in the scene's own path.
  GameObject* btn = Child(b.roots[0], "panel/btnNext");
  ASSERT_NE(btn, nullptr);
  auto* f = b.roots[1]->GetComponent<DataAllFields>();
  EXPECT_EQ(f->target.get(), btn);
  EXPECT_EQ(f->targets.at(0).get(), Child(b.roots[0], "panel"));
  EXPECT_EQ(b.roots[1]->GetComponent<DataProbe>()->other.get(), btn);
}

TEST_F(ObjectBuilderTest, ComponentsWakeAfterEveryReferenceIsSet) {
  // The first object refers to one that comes later in the file. This can only work if references
  // are filled in after the objects exist, and the Awake entry "other=Second" shows that this
  // happens before any handler runs.
  Built b = BuildSceneText(world, R"({"objects": [
    {"name": "First", "components": [{"type": "DataProbe", "fields": {"label": "first", "other": {"ref": "second"}}}]},
    {"id": "second", "name": "Second", "components": [{"type": "DataProbe", "fields": {"label": "second", "number": 2}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "DataProbe", "fields": {"label": "hidden"}}]}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake first other=Second", "OnEnable first", "Awake second number=2",
                                                 "OnEnable second"}))
      << "in file order, after the reference to a later object was set; hidden objects do not wake";
  // Awake and OnEnable ran during the build, but Start waits for the next frame.
  world.Frame(1.f / 60);
  EXPECT_EQ(Journal().back(), "Start second");
}

TEST_F(ObjectBuilderTest, ABrokenSceneLeavesNothingAndWakesNothing) {
  // The caller holds its own construction scope open around the build, so a rejected scene must
  // not leave components waiting in it to wake.
  World::ConstructionScope outer(world);
  // The first object is valid and even brings in a prefab. It must vanish as well, because the
  // second one has a number where a label belongs.
  Built b = BuildSceneText(world, R"({"objects": [
    {"name": "Good", "components": [{"type": "DataProbe", "fields": {"label": "good"}}],
     "children": [{"prefab": "Fighter"}]},
    {"name": "Bad", "components": [{"type": "DataProbe", "fields": {"label": 7}}]}]})");
  ASSERT_EQ(b.lines(), (std::vector<std::string>{
                           "s.scene.json: /objects/1/components/0/fields/label: expected a string, found an integer"}));
  EXPECT_TRUE(b.roots.empty());
  // Destroyed objects leave the world at the flush, so the world is checked after it.
  world.FlushDestroyed();
  EXPECT_TRUE(world.RootObjects().empty());
  EXPECT_TRUE(Journal().empty()) << "no handler of a rejected scene runs, not even OnDestroy";
}

// One mistake per scene, each with the full text of its error. In the pointers a slash inside a
// key is written ~1, so the override key "Arm/Hand" appears as Arm~1Hand. The empty key, which
// stands for the prefab's root, leaves two slashes in a row. A repeated id is reported at its
// second use and names the first.
TEST_F(ObjectBuilderTest, StructuralErrors) {
  struct Case {
    const char* scene;
    const char* error;
  };
  // Component indexes count from zero, so DataProbe[1] asks for a second probe, which the hand
  // does not have. The last case shows that a prefab instance accepts other keys than a plain
  // object: "children" is not among them, and extra children go under "overrides".
  const Case cases[] = {
      {R"([])", "/: expected a scene {\"objects\": [...]}, found an array"},
      {R"({})", "/: expected an \"objects\" array"},
      {R"({"objects": {}})", "/objects: expected an array of objects, found an object"},
      {R"({"objects": [], "extra": 1})", "/extra: unknown key \"extra\"; expected one of \"objects\""},
      {R"({"objects": [3]})", "/objects/0: expected an object {\"name\": ...}, found an integer"},
      {R"({"objects": [{"name": "A", "colour": 1}]})",
       "/objects/0/colour: unknown key \"colour\"; expected one of \"id\", \"name\", \"tag\", \"layer\", \"active\", "
       "\"transform\", \"components\", \"children\""},
      {R"({"objects": [{"id": "x"}, {"name": "B", "children": [{"id": "x"}]}]})",
       "/objects/1/children/0/id: the id \"x\" is already used at /objects/0/id"},
      {R"({"objects": [{"id": ""}]})", "/objects/0/id: expected a non-empty id"},
      {R"({"objects": [{"id": 4}]})", "/objects/0/id: expected a string, found an integer"},
      {R"({"objects": [{"layer": 32}]})", "/objects/0/layer: expected a layer name or a layer number 0..31, found 32"},
      {R"({"objects": [{"children": [{"name": 1}]}]})",
       "/objects/0/children/0/name: expected a string, found an integer"},
      {R"({"objects": [{"components": [{"fields": {}}]}]})",
       "/objects/0/components/0: expected a \"type\" naming the component class"},
      {R"({"objects": [{"components": [{"type": "Transform"}]}]})",
       "/objects/0/components/0/type: every object has a Transform: set it with the object's \"transform\" key"},
      {R"({"objects": [{"components": [{"type": "DataProbe", "fields": []}]}]})",
       "/objects/0/components/0/fields: expected an object of field values, found an array"},
      {R"({"objects": [{"components": [{"type": "DataProbe", "enabled": "no"}]}]})",
       "/objects/0/components/0/enabled: expected a boolean, found a string"},
      {R"({"objects": [{"prefab": "Nowhere"}]})",
       "/objects/0/prefab: no prefab \"Nowhere\" (there is no file resources/Nowhere.prefab.json)"},
      {R"({"objects": [{"prefab": "Fighter", "overrides": {"Tail": {}}}]})",
       "/objects/0/overrides/Tail: the prefab \"Fighter\" has no object \"Tail\""},
      {R"({"objects": [{"prefab": "Fighter", "overrides": {"Arm/Hand": {"fields": {"DataProbe[1]": {}}}}}]})",
       "/objects/0/overrides/Arm~1Hand/fields/DataProbe[1]: \"Hand\" has only 1 DataProbe component"},
      {R"({"objects": [{"prefab": "Fighter", "overrides": {"": {"fields": {"DataProbe[x]": {}}}}}]})",
       "/objects/0/overrides//fields/DataProbe[x]: expected a component type, or a type and an index such as "
       "\"BoxCollider2D[1]\""},
      {R"({"objects": [{"prefab": "Fighter", "overrides": {"": {"fields": {"DataProbe": {"label": 1}}}}}]})",
       "/objects/0/overrides//fields/DataProbe/label: expected a string, found an integer"},
      {R"({"objects": [{"prefab": "Fighter", "overrides": {"Leg": {"enabled": {"DataAllFields": 0}}}}]})",
       "/objects/0/overrides/Leg/enabled/DataAllFields: expected a boolean, found an integer"},
      {R"({"objects": [{"prefab": "Fighter", "overrides": {"Leg": {"enabled": {"DataProbe": false}}}}]})",
       "/objects/0/overrides/Leg/enabled/DataProbe: \"Leg\" has no DataProbe component"},
      {R"({"objects": [{"prefab": "Fighter", "children": []}]})",
       "/objects/0/children: unknown key \"children\"; expected one of \"prefab\", \"id\", \"name\", \"tag\", "
       "\"layer\", \"active\", \"transform\", \"overrides\""},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps objects of one scene away from the next. The Fighter prefab
    // comes from the fixture's folder.
    World w;
    Built b = BuildSceneText(w, c.scene);
    // One mistake must give exactly one error and no follow-up complaints. The assertion also
    // stops the test before errors[0] is read from an empty list.
    ASSERT_EQ(b.errors.size(), 1u) << c.scene << "\n" << ::testing::PrintToString(b.lines());
    EXPECT_EQ(b.errors[0].ToString(), std::string("s.scene.json: ") + c.error) << c.scene;
  }
}

TEST_F(ObjectBuilderTest, PrefabInstancesTakeOverrides) {
  // The keys under "overrides" are paths from the prefab's root, with "" for the root itself.
  // "fields" changes components the prefab already has, while "components" and "children" add new
  // ones. The second Fighter has no overrides and shows that changes to the first do not leak into
  // the prefab. Both contain the ids "root" and "arm" without a clash, since a prefab's ids belong
  // to its instance.
  Built b = BuildSceneText(world, R"({"objects": [
    {"id": "player", "name": "Player"},
    {"prefab": "Fighter", "id": "e1", "name": "Enemy1", "tag": "Boss", "transform": {"position": [5, 0]},
     "overrides": {
       "": {"fields": {"DataProbe": {"label": "boss", "other": {"ref": "player"}}}},
       "Arm": {"id": "bossArm", "transform": {"angle": 90}},
       "Arm/Hand": {"fields": {"DataAllFields": {"count": 9, "target": {"ref": "player"}}},
                    "components": [{"type": "DataAllFields", "fields": {"label": "added"}}],
                    "children": [{"name": "Sword", "components": [{"type": "DataAllFields", "fields": {"target": {"ref": "e1"}}}]}]},
       "Leg": {"active": false, "enabled": {"DataAllFields": false}}}},
    {"prefab": "Fighter"},
    {"name": "Watcher", "components": [{"type": "DataAllFields", "fields": {
       "target": {"ref": "bossArm"}, "targets": [{"ref": "e1", "path": "Arm/Hand/Sword"}, {"path": "Fighter/Leg"}]}}]}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  ASSERT_EQ(b.roots.size(), 4u);
  GameObject *player = b.roots[0], *e1 = b.roots[1], *e2 = b.roots[2];
  EXPECT_EQ(e1->name, "Enemy1");
  EXPECT_EQ(e1->tag, "Boss");
  EXPECT_EQ(e2->name, "Fighter") << "the prefab's own name when the instance gives none";
  EXPECT_EQ(e2->tag, "Enemy");
  EXPECT_EQ(e1->transform()->position(), (Vector3{5, 0}));
  GameObject* arm = Child(e1, "Arm");
  // The override for the arm sets only the angle, so the position [1, 0] remains. It is compared
  // as a local position because the instance itself stands at x = 5.
  EXPECT_EQ(arm->transform()->localPosition(), (Vector3{1, 0})) << "untouched transform keys stay the prefab's";
  EXPECT_FLOAT_EQ(arm->transform()->localAngle(), 90);
  EXPECT_FALSE(Child(e1, "Leg")->activeSelf());
  EXPECT_FALSE(Child(e1, "Leg")->GetComponent<DataAllFields>()->enabled());
  // The same leg in the second instance stays active and enabled.
  EXPECT_TRUE(Child(e2, "Leg")->activeSelf());
  EXPECT_TRUE(Child(e2, "Leg")->GetComponent<DataAllFields>()->enabled());

  auto* rootProbe = e1->GetComponent<DataProbe>();
  EXPECT_EQ(rootProbe->label, "boss");
  // The id "player" exists only in the scene, not in the prefab file.
  EXPECT_EQ(rootProbe->other.get(), player) << "an override's reference is read in the scene";
  EXPECT_EQ(e2->GetComponent<DataProbe>()->other.get(), Child(e2, "Arm/Hand"))
      << "a prefab's reference stays in its instance";

  GameObject* hand = Child(e1, "Arm/Hand");
  // The prefab's own component comes first and the one added by the override second. The checks
  // below rely on this order.
  auto handFields = hand->GetComponents<DataAllFields>();
  ASSERT_EQ(handFields.size(), 2u);
  EXPECT_EQ(handFields[0]->count, 9);
  EXPECT_EQ(handFields[0]->target.get(), player);
  EXPECT_EQ(handFields[1]->label, "added");
  EXPECT_EQ(Child(e2, "Arm/Hand")->GetComponent<DataAllFields>()->target.get(), e2);
  GameObject* sword = Child(e1, "Arm/Hand/Sword");
  ASSERT_NE(sword, nullptr);
  // The sword exists only in the override, and it can refer to the very instance it is being added
  // to.
  EXPECT_EQ(sword->GetComponent<DataAllFields>()->target.get(), e1);

  auto* legFields = Child(e1, "Leg")->GetComponent<DataAllFields>();
  // Inside the prefab the arm is still known as "arm", although the override gave it the id
  // "bossArm" for the scene.
  EXPECT_EQ(legFields->target.get(), arm);
  // peer points at a component, not at an object. Its path names the hand, and of the two
  // components of that type there, the first is taken.
  EXPECT_EQ(legFields->peer.get(), handFields[0]);

  auto* watcher = b.roots[3]->GetComponent<DataAllFields>();
  EXPECT_EQ(watcher->target.get(), arm) << "an override's id is the scene's";
  EXPECT_EQ(watcher->targets.at(0).get(), sword);
  // "Fighter/Leg" leads to the second instance because the first was renamed to Enemy1.
  EXPECT_EQ(watcher->targets.at(1).get(), Child(e2, "Leg"));
}

TEST_F(ObjectBuilderTest, AnOverrideReplacesAPrefabReferenceAndAList) {
  // The prefab starts with a target and a list of three objects, so it will show whether an
  // override replaces them or merges with them.
  assets.Write(
      "resources/Pool.prefab.json",
      R"({"root": {"id": "pool", "name": "Pool", "children": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}],
    "components": [{"type": "DataAllFields", "fields": {"target": {"ref": "a"}, "targets": [{"ref": "a"}, {"ref": "b"}, {"ref": "pool"}]}}]}})");
  // null clears the single reference. The list of one takes the place of the prefab's three
  // entries, and its "x" is an id of the scene.
  Built b = BuildSceneText(world, R"({"objects": [{"id": "x", "name": "X"},
    {"prefab": "Pool", "overrides": {"": {"fields": {"DataAllFields": {"target": null, "targets": [{"ref": "x"}]}}}}}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  auto* f = b.roots[1]->GetComponent<DataAllFields>();
  EXPECT_EQ(f->target.get(), nullptr);
  ASSERT_EQ(f->targets.size(), 1u);
  EXPECT_EQ(f->targets[0].get(), b.roots[0]);
}

TEST_F(ObjectBuilderTest, PrefabVariantsAndNestedPrefabs) {
  // The root of this prefab is itself an instance of another prefab, with a new name and one
  // changed field.
  assets.Write("resources/Boss.prefab.json", R"(// a variant of Fighter
    {"root": {"prefab": "Fighter", "name": "Boss", "overrides": {"Arm/Hand": {"fields": {"DataAllFields": {"count": 50}}}}}})");
  // "lead" is an id inside the squad file. The grunt's override uses it to point at the boss, a
  // different nested instance.
  assets.Write("resources/Squad.prefab.json", R"({"root": {"name": "Squad", "children": [
    {"prefab": "Boss", "id": "lead"}, {"prefab": "Fighter", "name": "Grunt", "overrides": {"Leg": {"fields": {"DataAllFields": {"target": {"ref": "lead"}}}}}}]}})");
  // The override path goes through the nested prefab, so three files add to the same component:
  // Fighter gives the target and a count of 5, Boss raises the count to 50, and the scene sets the
  // label.
  Built b = BuildSceneText(
      world,
      R"({"objects": [{"prefab": "Squad", "overrides": {"Boss/Arm/Hand": {"fields": {"DataAllFields": {"label": "deep"}}}}}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  GameObject* squad = b.roots[0];
  GameObject* boss = Child(squad, "Boss");
  ASSERT_NE(boss, nullptr);
  auto* bossHand = Child(boss, "Arm/Hand")->GetComponent<DataAllFields>();
  EXPECT_EQ(bossHand->count, 50);
  EXPECT_EQ(bossHand->label, "deep");
  // Fighter's hand refers to the id "root". In the variant that is the boss object itself.
  EXPECT_EQ(bossHand->target.get(), boss);
  EXPECT_EQ(Child(squad, "Grunt/Leg")->GetComponent<DataAllFields>()->target.get(), boss);
}

TEST_F(ObjectBuilderTest, ErrorsInsideAPrefabNameThePrefabFile) {
  assets.Write("resources/Broken.prefab.json",
               R"({"root": {"name": "B", "components": [{"type": "DataProbe", "fields": {"number": "x"}}]}})");
  // The text stops after 9 characters, where a value should follow, so the parser complains at
  // column 10.
  assets.Write("resources/Bad.prefab.json", R"({"root": )");
  // The loop goes through two files, so comparing a prefab with its direct children would not find
  // it. The error is placed in Loop2, where the circle closes.
  assets.Write("resources/Loop.prefab.json", R"({"root": {"name": "L", "children": [{"prefab": "Loop2"}]}})");
  assets.Write("resources/Loop2.prefab.json", R"({"root": {"prefab": "Loop"}})");
  Built b = BuildSceneText(world, R"({"objects": [{"prefab": "Broken"}, {"prefab": "Bad"}, {"prefab": "Loop"}]})");
  // The three objects are checked independently, so one broken prefab does not hide the next. The
  // unreadable file gives two lines, one where the scene uses it and one for the fault in the
  // file.
  EXPECT_EQ(b.lines(),
            (std::vector<std::string>{
                "resources/Broken.prefab.json: /root/components/0/fields/number: expected an integer, found a string",
                "s.scene.json: /objects/1/prefab: the prefab \"Bad\" has errors (resources/Bad.prefab.json)",
                "resources/Bad.prefab.json: /root: not valid JSON: parse error at line 1, column 10: syntax error "
                "while parsing value - unexpected end of input; expected '[', '{', or a literal",
                "resources/Loop2.prefab.json: /root/prefab: the prefab \"Loop\" contains itself",
            }));
}

TEST_F(ObjectBuilderTest, PrefabsThatMultiplyAreStopped) {
  // Each level holds four of the next: 4^8 objects if nothing stopped it.
  for (int level = 0; level < 8; ++level) {
    const std::string next = R"({"prefab": "Grow)" + std::to_string(level + 1) + R"("})";
    assets.Write("resources/Grow" + std::to_string(level) + ".prefab.json",
                 R"({"root": {"name": "G", "children": [)" + next + "," + next + "," + next + "," + next + "]}}");
  }
  assets.Write("resources/Grow8.prefab.json", R"({"root": {"name": "Leaf"}})");
  std::vector<DataError> errors;
  auto doc = ParseDataText(R"({"objects": [{"prefab": "Grow0"}]})", "s.scene.json", errors);
  ASSERT_TRUE(doc);
  // The builder is created by hand here because the limit has to be set on it before BuildScene.
  // Parsing and building share one list of errors.
  ObjectBuilder builder(world, false, errors);
  builder.SetObjectLimit(2000);
  EXPECT_TRUE(builder.BuildScene(*doc, "s.scene.json").empty());
  // The limit is hit deep inside nested prefabs, yet it is reported once and not again at each
  // level on the way out.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("more than 2000 objects in one file"), std::string::npos) << errors[0].ToString();
  world.FlushDestroyed();
  // Looks at all objects and not only the roots, so a nested object left behind would be noticed
  // too.
  EXPECT_TRUE(world.AllObjects().empty());
}

// A scene of 20,000 bodies stepped 40 times slower than real time: past the limit it is refused
// whole, prefab contents counted.
TEST_F(ObjectBuilderTest, ScenesWithMoreBodiesThanTheLimitAreRefused) {
  // Each crate has two bodies, one on the root and one on the lid. The scene text mentions
  // neither, so the count has to look inside the prefab.
  assets.Write("resources/Crate.prefab.json", R"({"root": {"name": "Crate", "components": [{"type": "Rigidbody2D"}],
    "children": [{"name": "Lid", "components": [{"type": "Rigidbody2D"}]}]}})");
  // Tests both sides of the limit: 1000 crates make exactly 2000 bodies and are accepted, 1001
  // make 2002 and are refused.
  for (const size_t crates : {ObjectBuilder::kMaxSceneBodies / 2, ObjectBuilder::kMaxSceneBodies / 2 + 1}) {
    std::string text = R"({"objects": [)";
    for (size_t i = 0; i < crates; ++i) text += std::string(i ? "," : "") + R"({"prefab": "Crate"})";
    std::vector<DataError> errors;
    auto doc = ParseDataText(text + "]}", "s.scene.json", errors);
    ASSERT_TRUE(doc);
    const bool over = crates * 2 > ObjectBuilder::kMaxSceneBodies;
    // BuildScene gives back an empty list when it refuses, so empty has to match being over the
    // limit.
    EXPECT_EQ(ObjectBuilder(world, false, errors).BuildScene(*doc, "s.scene.json").empty(), over) << crates;
    ASSERT_EQ(errors.size(), over ? 1u : 0u);
    if (over) {
      // The numbers are written out in this text, so a change to kMaxSceneBodies has to be made
      // here as well.
      EXPECT_EQ(errors[0].ToString(), "s.scene.json: /objects: 2002 physics bodies, more than a scene may hold (2000)");
    }
    // Clears the world between rounds, so the bodies of the accepted scene are not there during
    // the second build.
    for (GameObject* go : world.AllObjects()) world.Destroy(go);
    world.FlushDestroyed();
  }
}

TEST_F(ObjectBuilderTest, PrefabReferencesPointAtTheTemplate) {
  // The bullet's own field names the Bullet prefab, so loading it must not start loading it again
  // without end.
  assets.Write("resources/Bullet.prefab.json", R"({"root": {"name": "Bullet", "children": [{"name": "Trail"}],
    "components": [{"type": "DataAllFields", "fields": {"target": {"prefab": "Bullet"}}}]}})");
  // A "prefab" key inside a reference creates nothing in the scene. It points at the loaded
  // template, at a child of it when a path is added, or at one of its components when the field
  // holds a component.
  Built b = BuildSceneText(world, R"({"objects": [{"name": "Gun", "components": [{"type": "DataAllFields", "fields": {
    "target": {"prefab": "Bullet"}, "targets": [{"prefab": "Bullet", "path": "Trail"}], "peer": {"prefab": "Bullet"}}}]}]})");
  ASSERT_TRUE(b.errors.empty()) << b.firstError();
  // Asking for the prefab by name after the build must give the same template the scene's
  // references already point to.
  GameObject* bullet = Resources::LoadPrefab("Bullet");
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(bullet->isAsset());
  auto* gun = b.roots[0]->GetComponent<DataAllFields>();
  EXPECT_EQ(gun->target.get(), bullet);
  EXPECT_EQ(gun->targets.at(0).get(), Child(bullet, "Trail"));
  EXPECT_EQ(gun->peer.get(), bullet->GetComponent<DataAllFields>());
  EXPECT_EQ(bullet->GetComponent<DataAllFields>()->target.get(), bullet) << "a prefab may refer to itself";
}

TEST_F(ObjectBuilderTest, AssetBuildsAreInert) {
  // The last argument builds the objects as assets. They come back in the result but are not among
  // the world's root objects.
  Built b = BuildSceneText(
      world, R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"label": "a"}}]}]})", true);
  ASSERT_TRUE(b.errors.empty());
  EXPECT_TRUE(b.roots[0]->isAsset());
  EXPECT_TRUE(world.RootObjects().empty());
  // Two frames would be enough for a live probe to write Awake and Start into the journal.
  world.Frames(2);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(ObjectBuilderTest, ReferencesSurviveInstantiate) {
  GameObject* prefab = Resources::LoadPrefab("Fighter");
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(Journal().empty()) << "a template never wakes";
  // The copy must refer to its own parts. Each pointer checked below was set inside the template,
  // and it has to lead to the matching object or component of the copy, not back to the template.
  GameObject* copy = Instantiate(prefab, Vector3{3, 1});
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isAsset());
  GameObject* hand = Child(copy, "Arm/Hand");
  EXPECT_EQ(copy->GetComponent<DataProbe>()->other.get(), hand);
  EXPECT_EQ(hand->GetComponent<DataAllFields>()->target.get(), copy);
  auto* leg = Child(copy, "Leg")->GetComponent<DataAllFields>();
  EXPECT_EQ(leg->target.get(), Child(copy, "Arm"));
  EXPECT_EQ(leg->peer.get(), hand->GetComponent<DataAllFields>());
  // Plain values are copied as well: 5 is the count written in the prefab file.
  EXPECT_EQ(hand->GetComponent<DataAllFields>()->count, 5);
  EXPECT_EQ(Journal().front(), "Awake root other=Hand") << "the copy wakes with its references set";
  // Making a copy does not use up or replace the template, so loading it again gives the same
  // object.
  EXPECT_EQ(Resources::LoadPrefab("Fighter"), prefab) << "one template per world";
}

}  // namespace
