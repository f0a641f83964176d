#include "engine/data/data_fixtures.h"

#include <filesystem>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/support/test_components.h"

RAGBRAWL_ENUM(datatest::Flavor, "Sweet", "Sour", "Bitter");

namespace datatest {

using namespace engine;

RAGBRAWL_COMPONENT(DataAllFields,
    RAGBRAWL_FIELD(DataAllFields, flag), RAGBRAWL_FIELD(DataAllFields, count), RAGBRAWL_FIELD(DataAllFields, speed),
    RAGBRAWL_FIELD(DataAllFields, label), RAGBRAWL_FIELD(DataAllFields, size), RAGBRAWL_FIELD(DataAllFields, offset),
    RAGBRAWL_FIELD(DataAllFields, tint), RAGBRAWL_FIELD(DataAllFields, flavor), RAGBRAWL_FIELD(DataAllFields, target),
    RAGBRAWL_FIELD(DataAllFields, peer), RAGBRAWL_FIELD(DataAllFields, anchor), RAGBRAWL_FIELD(DataAllFields, sprite),
    RAGBRAWL_FIELD(DataAllFields, numbers), RAGBRAWL_FIELD(DataAllFields, colors), RAGBRAWL_FIELD(DataAllFields, flavors),
    RAGBRAWL_FIELD(DataAllFields, targets), RAGBRAWL_FIELD(DataAllFields, peers), RAGBRAWL_FIELD(DataAllFields, sprites),
    RAGBRAWL_FIELD(DataAllFields, grid));
const bool kDataAllFieldsDeclared = engine_test::AddTestComponent(DeclareDataAllFields);

RAGBRAWL_COMPONENT(DataProbe, RAGBRAWL_FIELD(DataProbe, label), RAGBRAWL_FIELD(DataProbe, other),
                   RAGBRAWL_FIELD(DataProbe, number));
const bool kDataProbeDeclared = engine_test::AddTestComponent(DeclareDataProbe);

RAGBRAWL_COMPONENT(DataSingleton, RAGBRAWL_FIELD(DataSingleton, label));
const bool kDataSingletonDeclared = engine_test::AddTestComponent(DeclareDataSingleton);

namespace {
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader<TestSprite>("TestSprite", {".testsprite"},
                                        [](const std::string& file, std::string& error) -> std::shared_ptr<TestSprite> {
                                          std::string text = engine::testing::ReadFile(file);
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

AssetsFolder::AssetsFolder() : previousRoot_(Resources::assetsRoot()) { Resources::SetAssetsRoot(folder_.str()); }

AssetsFolder::~AssetsFolder() { Resources::SetAssetsRoot(previousRoot_); }

void AssetsFolder::Write(const std::string& relative, const std::string& text) {
  const std::filesystem::path file = folder_.path() / relative;
  std::filesystem::create_directories(file.parent_path());
  engine::testing::WriteFile(file.string(), text);
  Resources::UnloadAll();  // the test changed a file: forget what was read before
}

void AssetsFolder::Remove(const std::string& relative) {
  std::filesystem::remove(folder_.path() / relative);
  Resources::UnloadAll();
}

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void DataProbe::Awake() {
  Journal().push_back("Awake " + label + (other ? " other=" + other->name : "") +
                      (number ? " number=" + std::to_string(number) : ""));
}
void DataProbe::OnEnable() { Journal().push_back("OnEnable " + label); }
void DataProbe::Start() { Journal().push_back("Start " + label); }
void DataProbe::OnDestroy() { Journal().push_back("OnDestroy " + label); }

void DataSingleton::Awake() {
  if (Instance && Instance.get() != this) {
    Journal().push_back("duplicate " + label);
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

}  // namespace datatest
