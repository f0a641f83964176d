// SceneManager: the build list, loads at the end of the frame, what survives a load, and bad
// requests that keep the current scene.
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/data/data_fixtures.h"
#include "engine/scene/resources.h"
#include "engine/support/test_components.h"
#include "engine/time/time.h"

using namespace engine;
using namespace datatest;

namespace {

// Asks for a scene load in its first Update and notes the later updates of its frame.
class DataSceneSwitcher : public Component {
 public:
  // Filled in from the scene's data. While it is empty the component never asks for a load.
  std::string next;
  void Update() override {
    // asked_ keeps LoadScene's answer. An accepted request is made once, while a refused one
    // leaves it false and is tried again at the next Update.
    if (!next.empty() && !asked_) asked_ = SceneManager::LoadScene(next);
  }
  void LateUpdate() override {
    // The active scene's name is read after the request was accepted, so the journal line shows
    // whether the old scene was still in place later in the same frame.
    if (asked_) Journal().push_back("LateUpdate after asking, in " + SceneManager::GetActiveScene().name);
  }

 private:
  bool asked_ = false;
};
ENGINE_COMPONENT(DataSceneSwitcher, ENGINE_FIELD(DataSceneSwitcher, next));
// Initialising this constant adds the declaration to the list that the test main walks in
// RegisterTestComponents, so "DataSceneSwitcher" can be named in scene data.
const bool kDataSceneSwitcherDeclared = engine_test::AddTestComponent(DeclareDataSceneSwitcher);

// Builds the JSON of one object with a single DataProbe. Both strings are pasted in without
// escaping, so they must not hold quotes or backslashes.
std::string Probe(const std::string& object, const std::string& label) {
  return R"({"name": ")" + object + R"(", "components": [{"type": "DataProbe", "fields": {"label": ")" + label +
         R"("}}]})";
}

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    // Instance is static and outlasts a test, so a value left by an earlier one has to be cleared
    // before a scene with a DataSingleton is loaded.
    DataSingleton::Instance = nullptr;
    // The position in this list is the build index: Menu is 0, Classic_1 is 1, 2 Player is 2 and
    // Broken is 3.
    assets.Write("settings/build.json", R"({"scenes": ["Menu", "Classic_1", "2 Player", "Broken"]})");
    assets.Write("scenes/Menu.scene.json", R"({"objects": [)" + Probe("Title", "title") + R"(,
      {"name": "Keeper", "components": [{"type": "DataSingleton", "fields": {"label": "menu"}}]}]})");
    assets.Write("scenes/Classic_1.scene.json",
                 R"({"objects": [)" + Probe("Arena", "arena") + "," + Probe("Fighter", "fighter") + "]}");
    assets.Write(
        "scenes/2 Player.scene.json",
        R"({"objects": [{"name": "Switch", "components": [{"type": "DataSceneSwitcher", "fields": {"next": "Menu"}}]}]})");
    // The first object is valid and only the second is wrong, with a number for its name. A loader
    // that built objects as it read them would wake "half" before meeting the error.
    assets.Write("scenes/Broken.scene.json", R"({"objects": [)" + Probe("Half", "half") + R"(, {"name": 5}]})");
  }

  std::vector<std::string> RootNames() const {
    std::vector<std::string> names;
    for (GameObject* go : world.RootObjects()) names.push_back(go->name);
    return names;
  }

  // Members are destroyed in reverse order, so the world goes first and the assets folder is still
  // there while it shuts down.
  AssetsFolder assets;
  World world;
};

TEST_F(SceneManagerTest, LoadsByNameAndByIndexAtTheEndOfTheFrame) {
  EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
  EXPECT_EQ(SceneManager::SceneNameAt(2), "2 Player");
  // LoadSceneNow takes effect within the call, so no frame is needed before the checks.
  ASSERT_TRUE(SceneManager::LoadSceneNow(0));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);

  ASSERT_TRUE(SceneManager::LoadScene("Classic_1"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu") << "not before the end of the frame";
  world.Frame(1.f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Classic_1");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  // Keeper comes from Menu and outlives it, while Title, from the same file, is gone. Survivors
  // stand ahead of the new scene's objects.
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Arena", "Fighter"}));

  ASSERT_TRUE(SceneManager::LoadScene(2));
  world.Frame(1.f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "2 Player");
}

TEST_F(SceneManagerTest, ALoadAskedDuringUpdateWaitsForTheFrameToFinishEvenAtTimeScaleZero) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("2 Player"));
  // The time scale is not part of the world, so it is set back to 1 at the end of the test. The
  // checks in between are EXPECTs, which do not leave the test early.
  Time::SetTimeScale(0);
  world.Frame(1.f / 60);  // Start
  world.Frame(1.f / 60);  // Update asks for the menu
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(Journal().front(), "LateUpdate after asking, in 2 Player");
  Time::SetTimeScale(1);
}

TEST_F(SceneManagerTest, ALoadReplacesTheSceneButKeepsSurvivingObjects) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  Handle<GameObject> extra = world.CreateGameObject("SpawnedAtRunTime");
  GameObject* ads = world.CreateGameObject("ADManager");
  world.DontDestroyOnLoad(ads);
  world.Frame(1.f / 60);
  // Cleared after a full frame, so the comparison below sees only what the load itself writes.
  Journal().clear();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "ADManager", "Arena", "Fighter"}));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDestroy title", "Awake arena", "OnEnable arena", "Awake fighter",
                                                 "OnEnable fighter"}))
      << "the old scene is gone before the new one wakes";
  EXPECT_FALSE(extra) << "objects made at run time go with their scene";
  // The load wakes and enables the new objects, but their Start waits for the next frame, which is
  // why no Start line is in the list above.
  world.Frame(1.f / 60);
  EXPECT_EQ(Journal().back(), "Start fighter");
}

TEST_F(SceneManagerTest, ASecondCopyOfASurvivingSingletonRemovesItself) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  DataSingleton* first = DataSingleton::Instance.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  // The load happens at the end of the first frame. The second runs with the new copy of the scene
  // in place before the roots are compared.
  world.Frame(1.f / 60);
  world.Frame(1.f / 60);
  EXPECT_EQ(DataSingleton::Instance.get(), first);
  // The file lists Title first, yet Keeper leads because it is the survivor and Title was built
  // anew. The second Keeper is no longer among the roots.
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Title"}));
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "duplicate menu"), 1);
}

TEST_F(SceneManagerTest, BadRequestsKeepTheCurrentScene) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  Debug::Capture log;
  EXPECT_FALSE(SceneManager::LoadScene("Classic_9"));
  EXPECT_TRUE(log.Contains("cannot load the scene \"Classic_9\": it is not in settings/build.json"));
  // With four scenes the valid indexes are 0 to 3, so 4 is the first one past the end.
  EXPECT_FALSE(SceneManager::LoadScene(4));
  EXPECT_TRUE(log.Contains("cannot load the scene at build index 4: settings/build.json lists 4 scene(s)"));
  EXPECT_FALSE(SceneManager::LoadScene(-1));
  // A frame is run because an accepted request would only show at its end. The scene staying the
  // same proves that none of the three was left pending.
  world.Frame(1.f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Classic_1");

  Journal().clear();
  // True means only that the request was accepted, not that the scene will load. Errors in the
  // file show up at the end of the frame, in the log.
  EXPECT_TRUE(SceneManager::LoadScene("Broken")) << "listed: its file is read at the end of the frame";
  world.Frame(1.f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Classic_1");
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Arena", "Fighter"}));
  EXPECT_TRUE(log.Contains("the scene \"Broken\" was not loaded: 1 error(s) in its data"));
  EXPECT_TRUE(log.Contains("scenes/Broken.scene.json: /objects/1/name: expected a string, found an integer"));
  for (const std::string& line : Journal()) EXPECT_EQ(line.find("half"), std::string::npos) << line;

  assets.Remove("scenes/Broken.scene.json");
  EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
  EXPECT_TRUE(log.Contains("scenes/Broken.scene.json: /: cannot open the file"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Classic_1");
}

// A scene's file is parsed once and kept across loads; pointing at an assets folder (--assets)
// again forgets it, so the file on disk is what the next load builds.
TEST_F(SceneManagerTest, AParsedSceneIsKeptUntilTheAssetsFolderChanges) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  {
    // Written straight to disk through a plain stream instead of assets.Write. The block closes
    // the stream, so the new text is complete before the next load.
    std::ofstream changed(Resources::AssetFile("scenes/Classic_1.scene.json"), std::ios::trunc);
    changed << R"({"objects": [)" + Probe("Other", "other") + "]}";
  }
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Arena", "Fighter"})) << "built from the kept document";
  // The root is set to the value it already has, so it is the call itself and not a different path
  // that makes the next load read the file.
  Resources::SetAssetsRoot(Resources::assetsRoot());
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Other"}));
  // Only the last two are kept: two other scenes in between, and the file is read again.
  {
    std::ofstream changed(Resources::AssetFile("scenes/Classic_1.scene.json"), std::ios::trunc);
    changed << R"({"objects": [)" + Probe("Third", "third") + "]}";
  }
  // No frame runs between these loads, so the switcher in this scene never gets an Update and does
  // not ask for Menu.
  ASSERT_TRUE(SceneManager::LoadSceneNow("2 Player"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Other"})) << "one scene between: still kept";
  ASSERT_TRUE(SceneManager::LoadSceneNow("2 Player"));
  // 2 Player is already kept beside Classic_1, so Menu is the third document and Classic_1 has to
  // make room.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  const std::vector<std::string> names = RootNames();
  // Searched for instead of comparing the whole list, because Keeper from the Menu load survives
  // and is among the roots too.
  EXPECT_NE(std::find(names.begin(), names.end(), "Third"), names.end()) << "two between: read again";
}

TEST_F(SceneManagerTest, ABrokenBuildListStopsEveryLoad) {
  // Entry 1 repeats entry 0 and entry 2 is not a string. Both are reported, so reading goes on
  // after the first error.
  assets.Write("settings/build.json", R"({"scenes": ["Menu", "Menu", 3]})");
  Debug::Capture log;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Menu"));
  EXPECT_TRUE(log.Contains("settings/build.json: /scenes/1: the scene \"Menu\" is listed twice"));
  EXPECT_TRUE(log.Contains("settings/build.json: /scenes/2: expected a scene name"));
  EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
}

TEST_F(SceneManagerTest, ListenersHearEveryLoadUntilRemovedOrTheirOwnerDies) {
  std::vector<std::string> heard;
  GameObject* owner = world.CreateGameObject("Listener");
  // The owner has to survive the loads. Otherwise the first one would destroy it, and its listener
  // would be gone before Classic_1.
  world.DontDestroyOnLoad(owner);
  const int id = SceneManager::AddSceneLoadedListener([&](const Scene& s) { heard.push_back("a " + s.name); });
  // This listener's id is not kept, so it ends only with its owner. Both lambdas hold a reference
  // to heard, and both are gone before the test returns.
  SceneManager::AddSceneLoadedListener(
      [&](const Scene& s) { heard.push_back("b " + s.name + " " + std::to_string(s.buildIndex)); }, owner);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  SceneManager::RemoveSceneLoadedListener(id);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Classic_1"));
  Destroy(owner);
  // The frame lets the owner's destruction be carried out before the last load, which therefore
  // adds nothing: heard ends with "b Classic_1 1".
  world.Frame(1.f / 60);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  EXPECT_EQ(heard, (std::vector<std::string>{"a Menu", "b Menu 0", "b Classic_1 1"}));
}

}  // namespace
