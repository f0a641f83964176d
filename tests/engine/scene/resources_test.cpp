// Resources: loading by name through registered loaders, prefab templates per world, names.
#include "engine/scene/resources.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/data/data_fixtures.h"

using namespace engine;
using namespace datatest;

namespace {

// Nothing in the tests registers a loader for this type, so asking for it by its typeid reaches
// the error path where no loader can be found.
class Unloadable : public Resource {};

TEST(ResourcesTest, FindsTheGamesNamesInTheirFolders) {
  AssetsFolder assets;
  // The last name has a folder in it. The loaded template's name and PrefabNameOf must both give
  // back the whole string, "Fixleg/BoxCollider", not just the part after the slash.
  const char* prefabs[] = {"canvasTutorial", "TriggerFixWeapon", "PosFixLeg", "Fixleg/BoxCollider"};
  const char* sprites[] = {"jtzs_wo", "jtzs_di", "jtzs_wj1", "jtzs_wj2"};
  for (const char* name : prefabs)
    assets.Write(std::string("resources/") + name + ".prefab.json",
                 std::string(R"({"root": {"name": ")") + name + "\"}}");
  // Each file's text is its own name, so the later check on text shows that the right file was
  // read, not just that some sprite came back.
  for (const char* name : sprites) assets.Write(std::string("resources/") + name + ".testsprite", name);
  World w;
  for (const char* name : prefabs) {
    GameObject* p = Resources::LoadPrefab(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->name, name);
    EXPECT_TRUE(p->isAsset());
    EXPECT_EQ(Resources::PrefabNameOf(p), name);
  }
  for (const char* name : sprites) {
    std::shared_ptr<TestSprite> s = Resources::Load<TestSprite>(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->name, name);
    EXPECT_EQ(s->text, name);
    EXPECT_EQ(Resources::Load<TestSprite>(name), s) << "cached";
  }
}

TEST(ResourcesTest, RefusesNamesOutsideTheResourcesFolder) {
  // Refused are the empty name, an absolute path, "." and ".." parts, empty parts from a doubled
  // or trailing slash, and backslashes. Spaces, and dots inside a longer part as in "a.b", stay
  // legal.
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a/", "./a", "a\\b"})
    EXPECT_FALSE(Resources::IsValidName(bad)) << bad;
  for (const char* good : {"a", "Fixleg/BoxCollider", "2 Player", "a.b/c-d_e"})
    EXPECT_TRUE(Resources::IsValidName(good)) << good;
}

TEST(ResourcesTest, AMissingResourceIsReportedOnceAndReadsNull) {
  AssetsFolder assets;
  Debug::Capture log;
  EXPECT_EQ(Resources::Load<TestSprite>("jtzs_wo"), nullptr);
  EXPECT_EQ(Resources::Load<TestSprite>("jtzs_wo"), nullptr);
  EXPECT_EQ(log.Count("Resources.Load: no TestSprite named \"jtzs_wo\" (looked for resources/jtzs_wo.testsprite)"), 1);
  std::string why;
  // This overload takes the type at run time and hands the reason back through why.
  EXPECT_EQ(Resources::Load("x", typeid(Unloadable), &why), nullptr);
  EXPECT_NE(why.find("no loader is registered for Unloadable resources"), std::string::npos) << why;
  assets.Write("resources/jtzs_wo.testsprite", "now here");
  EXPECT_NE(Resources::Load<TestSprite>("jtzs_wo"), nullptr) << "forgetting the cache finds a file added since";
}

TEST(ResourcesTest, ABrokenPrefabIsReportedOncePerWorld) {
  AssetsFolder assets;
  assets.Write("resources/Bad.prefab.json", R"({"root": {"name": "B", "components": [{"type": "NoSuchThing"}]}})");
  // An error line is the file, then the path inside the JSON, then the message. Here
  // components/0/type points at the first component of the root object.
  const std::string line = "resources/Bad.prefab.json: /root/components/0/type: unknown component type \"NoSuchThing\"";
  Debug::Capture log;
  {
    World w;
    EXPECT_EQ(Resources::LoadPrefab("Bad"), nullptr);
    EXPECT_EQ(Resources::LoadPrefab("Bad"), nullptr);
    EXPECT_EQ(log.Count(line), 1);
    // The flush has to come before the count, so that objects already marked for destruction are
    // out of the world when it is checked.
    w.FlushDestroyed();
    EXPECT_TRUE(w.AllObjects(true).empty()) << "the half-built template is gone";
  }
  World again;
  EXPECT_EQ(Resources::LoadPrefab("Bad"), nullptr);
  EXPECT_EQ(log.Count(line), 2);
  for (int call = 0; call < 2; ++call) {
    // A caller that passes a vector gets the errors on both calls, the repeat included, and the
    // log count stays at 2.
    std::vector<DataError> errors;
    EXPECT_EQ(Resources::LoadPrefab("Bad", &errors), nullptr);
    EXPECT_EQ(ErrorLines(errors), std::vector<std::string>{line}) << "every caller that asks hears why";
  }
  EXPECT_EQ(log.Count(line), 2);
  EXPECT_EQ(Resources::LoadPrefab("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("Resources.LoadPrefab: no prefab \"Nope\" (there is no file resources/Nope.prefab.json)"));
}

TEST(ResourcesTest, TemplatesBelongToTheirWorld) {
  AssetsFolder assets;
  assets.Write("resources/Crate.prefab.json", R"({"root": {"name": "Crate"}})");
  // The handle is declared outside the block so that it outlives the world and can be tested after
  // the template has gone.
  Handle<GameObject> first;
  {
    World w;
    first = Resources::LoadPrefab("Crate");
    ASSERT_TRUE(first);
  }
  EXPECT_FALSE(first) << "gone with its world";
  World w2;
  GameObject* second = Resources::LoadPrefab("Crate");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Resources::LoadPrefab("Crate"), second);
}

}  // namespace
