// Shared fixtures of the data tests: a scratch assets folder, a test resource class with its
// loader, and test components covering every kind of serialised field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/resource.h"
#include "engine/support/temp_folder.h"

namespace datatest {

// Files of a fresh assets folder; Resources reads from it while the fixture lives.
class AssetsFolder {
 public:
  AssetsFolder();
  ~AssetsFolder();
  void Write(const std::string& relative, const std::string& text);
  void Remove(const std::string& relative);
  std::string root() const { return folder_.str(); }

 private:
  engine::testing::TempFolder folder_;
  std::string previousRoot_;
};

enum class Flavor { Sweet, Sour, Bitter };

// Loaded from resources/<name>.testsprite; the file's text is kept.
class TestSprite : public engine::Resource {
 public:
  std::string text;
};

class DataAllFields : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  engine::Vector2 size;
  engine::Vector3 offset;
  engine::Color tint;
  Flavor flavor = Flavor::Sweet;
  engine::Handle<engine::GameObject> target;
  engine::Handle<DataAllFields> peer;
  engine::Handle<engine::Transform> anchor;
  std::shared_ptr<TestSprite> sprite;
  std::vector<int> numbers;
  std::vector<engine::Color> colors;
  std::vector<Flavor> flavors;
  std::vector<engine::Handle<engine::GameObject>> targets;
  std::vector<engine::Handle<DataAllFields>> peers;
  std::vector<std::shared_ptr<TestSprite>> sprites;
  std::vector<std::vector<float>> grid;
};

// Writes every handler call to Journal() as "<handler> <label>", and what Awake saw.
class DataProbe : public engine::Component {
 public:
  std::string label;
  engine::Handle<engine::GameObject> other;
  int number = 0;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
};
std::vector<std::string>& Journal();

// Keeps the first copy across scene loads; a later copy destroys its own object when it wakes.
class DataSingleton : public engine::Component {
 public:
  static inline engine::Handle<DataSingleton> Instance;
  std::string label;
  void Awake() override;
};

}  // namespace datatest
