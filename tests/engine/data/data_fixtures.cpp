/*
 * Registers the data tests' components, enum names and sprite loader while the program starts, so
 * scene text can name them before any test runs. AssetsFolder points Resources at a scratch folder
 * and drops loaded resources after each change, so the next load reads the files again. The probe
 * and singleton components report what happens to them through one shared journal.
 */
#include "engine/data/data_fixtures.h"

#include <filesystem>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/support/test_components.h"

// The names stand in the order of the enumerators, which links "Sour" in a scene file to
// Flavor::Sour.
ENGINE_ENUM(datatest::Flavor, "Sweet", "Sour", "Bitter");

namespace datatest {

using namespace engine;

// The order here is also the order in which the message about an unknown field lists the fields,
// so moving an entry changes an expected text in the field value tests.
ENGINE_COMPONENT(DataAllFields, ENGINE_FIELD(DataAllFields, flag), ENGINE_FIELD(DataAllFields, count),
                 ENGINE_FIELD(DataAllFields, speed), ENGINE_FIELD(DataAllFields, label),
                 ENGINE_FIELD(DataAllFields, size), ENGINE_FIELD(DataAllFields, offset),
                 ENGINE_FIELD(DataAllFields, tint), ENGINE_FIELD(DataAllFields, flavor),
                 ENGINE_FIELD(DataAllFields, target), ENGINE_FIELD(DataAllFields, peer),
                 ENGINE_FIELD(DataAllFields, anchor), ENGINE_FIELD(DataAllFields, sprite),
                 ENGINE_FIELD(DataAllFields, numbers), ENGINE_FIELD(DataAllFields, colors),
                 ENGINE_FIELD(DataAllFields, flavors), ENGINE_FIELD(DataAllFields, targets),
                 ENGINE_FIELD(DataAllFields, peers), ENGINE_FIELD(DataAllFields, sprites),
                 ENGINE_FIELD(DataAllFields, grid));
const bool kDataAllFieldsDeclared = engine_test::AddTestComponent(DeclareDataAllFields);

ENGINE_COMPONENT(DataProbe, ENGINE_FIELD(DataProbe, label), ENGINE_FIELD(DataProbe, other),
                 ENGINE_FIELD(DataProbe, number));
const bool kDataProbeDeclared = engine_test::AddTestComponent(DeclareDataProbe);

ENGINE_COMPONENT(DataSingleton, ENGINE_FIELD(DataSingleton, label));
const bool kDataSingletonDeclared = engine_test::AddTestComponent(DeclareDataSingleton);

namespace {
// The lambda is called on the spot; the bool exists just to have the registration run during
// static initialisation.
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader<TestSprite>("TestSprite", {".testsprite"},
                                        [](const std::string& file, std::string& error) -> std::shared_ptr<TestSprite> {
                                          std::string text = engine::testing::ReadFile(file);
                                          // Asking rfind for position 0 makes this a prefix test.
                                          // A file beginning with "broken" lets tests reach the
                                          // path of a loader that fails with a message.
                                          if (text.rfind("broken", 0) == 0) {
                                            error = "the sprite file is damaged";
                                            return nullptr;
                                          }
                                          auto s = std::make_shared<TestSprite>();
                                          s->text = text;
                                          return s;
                                        });
  return true;
}();
}  // namespace

// The old root is saved in the initialiser list, before the body replaces it, so that the
// destructor can put it back.
AssetsFolder::AssetsFolder() : previousRoot_(Resources::assetsRoot()) { Resources::SetAssetsRoot(folder_.str()); }

// Runs before folder_ is destroyed, so Resources no longer refers to the scratch folder when that
// goes.
AssetsFolder::~AssetsFolder() { Resources::SetAssetsRoot(previousRoot_); }

void AssetsFolder::Write(const std::string& relative, const std::string& text) {
  const std::filesystem::path file = folder_.path() / relative;
  // Creates the missing parent folders, so a test can write "resources/icons/star.testsprite" into
  // an empty folder.
  std::filesystem::create_directories(file.parent_path());
  engine::testing::WriteFile(file.string(), text);
  Resources::UnloadAll();  // the test changed a file: forget what was read before
}

void AssetsFolder::Remove(const std::string& relative) {
  std::filesystem::remove(folder_.path() / relative);
  // Without this a resource loaded earlier could still be handed out although its file is gone.
  Resources::UnloadAll();
}

std::vector<std::string>& Journal() {
  // Built on first use and shared by all callers; nothing here empties it, so a test that compares
  // the whole journal must clear it first.
  static std::vector<std::string> journal;
  return journal;
}

void DataProbe::Awake() {
  // Unset fields are left out: label "p" alone gives "Awake p", and with number 4 it gives "Awake
  // p number=4".
  Journal().push_back("Awake " + label + (other ? " other=" + other->name : "") +
                      (number ? " number=" + std::to_string(number) : ""));
}
void DataProbe::OnEnable() { Journal().push_back("OnEnable " + label); }
void DataProbe::Start() { Journal().push_back("Start " + label); }
void DataProbe::OnDestroy() { Journal().push_back("OnDestroy " + label); }

void DataSingleton::Awake() {
  // A handle to a destroyed object reads as null, so once the first copy is gone a later one may
  // take its place. A live duplicate returns early and leaves Instance as it was.
  if (Instance && Instance.get() != this) {
    Journal().push_back("duplicate " + label);
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

}  // namespace datatest
