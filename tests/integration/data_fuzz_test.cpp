// Thousands of damaged copies of the real scene and prefab files: each ends in a list of
// errors (and nothing built) or in a valid scene; none crashes. Built as inert templates, so
// only the loader runs, never game code. Deterministic: the same damage every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/data/object_builder.h"
#include "engine/scene/resources.h"
#include "engine/support/temp_folder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

struct Source {
  std::string file;  // relative to the assets folder
  std::string text;
  bool prefab;
  DataValue doc;
};

std::vector<Source> RealDataFiles(const fs::path& assets) {
  std::vector<Source> out;
  for (const char* folder : {"scenes", "resources"}) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assets / folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool scene = name.ends_with(".scene.json"), prefab = name.ends_with(".prefab.json");
      if (scene || prefab)
        out.push_back({fs::relative(it->path(), assets).generic_string(), engine::testing::ReadFile(it->path().string()), prefab, {}});
    }
  }
  return out;
}

// Tree damage: a value of another type, a key deleted, an element doubled, a subtree moved.
class Damager {
 public:
  explicit Damager(uint32_t seed) : rng_(seed) {}

  std::string Bytes(std::string text) {
    if (text.empty()) return text;
    switch (Pick(3)) {
      case 0: text.resize(Pick(text.size())); break;
      case 1:
        for (int n = 1 + Pick(3); n > 0; --n) text[Pick(text.size())] = static_cast<char>(Pick(256));
        break;
      default: text.insert(Pick(text.size()), 1, "{}[],:\"0\\/"[Pick(11)]);
    }
    return text;
  }

  DataValue Tree(const DataValue& doc) {
    nodes_ = 0;
    Count(doc);
    target_ = Pick(nodes_);
    donor_ = nullptr;
    donorIndex_ = Pick(nodes_);
    seen_ = 0;
    FindDonor(doc);
    seen_ = 0;
    kind_ = Pick(4);
    return Copy(doc);
  }

 private:
  size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  void Count(const DataValue& v) {
    ++nodes_;
    for (const DataValue& i : v.items()) Count(i);
    for (const auto& [k, m] : v.members()) Count(m);
  }

  void FindDonor(const DataValue& v) {
    if (seen_++ == donorIndex_) donor_ = &v;
    for (const DataValue& i : v.items()) FindDonor(i);
    for (const auto& [k, m] : v.members()) FindDonor(m);
  }

  DataValue Other(const DataValue& v) {
    static const DataValue kinds[] = {DataValue::Null(), DataValue::Bool(true), DataValue::Int(0), DataValue::Int(-1),
                                      DataValue::Int(4000000000), DataValue::Float(1e300), DataValue::Float(0.5),
                                      DataValue::String(""), DataValue::String("Nope"), DataValue::String("../x"),
                                      DataValue::Array(), DataValue::Object()};
    for (;;) {
      const DataValue& k = kinds[Pick(std::size(kinds))];
      if (k.kind() != v.kind() || k.isString()) return k;
    }
  }

  // Copies v; the target node is replaced (type swap or a moved subtree); inside its
  // containers a member may be deleted or an element doubled.
  DataValue Copy(const DataValue& v) {
    const bool hit = seen_++ == target_;
    if (hit && kind_ == 0) return Other(v);
    if (hit && kind_ == 1 && donor_) return donor_ == &v ? Other(v) : Copy(*donor_);
    DataValue out = v.isArray() ? DataValue::Array() : v.isObject() ? DataValue::Object() : v;
    const size_t drop = hit && kind_ == 2 ? Pick(v.size()) : SIZE_MAX;
    const size_t twice = hit && kind_ == 3 ? Pick(v.size()) : SIZE_MAX;
    for (size_t i = 0; i < v.items().size(); ++i) {
      if (i == drop) continue;
      out.Push(Copy(v.items()[i]));
      if (i == twice) out.Push(v.items()[i]);
    }
    for (size_t i = 0; i < v.members().size(); ++i) {
      if (i == drop) continue;
      out.Add(v.members()[i].first, Copy(v.members()[i].second));
    }
    return out;
  }

  std::mt19937 rng_;
  size_t nodes_ = 0, target_ = 0, donorIndex_ = 0, seen_ = 0, kind_ = 0;
  const DataValue* donor_ = nullptr;
};

// Builds the damaged document (nothing when its text did not parse); true when it was refused.
bool ExpectErrorsOrAValidBuild(World& world, const Source& src, const std::optional<DataValue>& doc,
                               std::vector<DataError> errors) {
  std::vector<GameObject*> roots;
  if (doc) {
    ObjectBuilder builder(world, true, errors);
    if (src.prefab) {
      if (GameObject* root = builder.BuildPrefab(*doc, src.file)) roots.push_back(root);
    } else {
      roots = builder.BuildScene(*doc, src.file);
    }
  }
  if (!errors.empty()) {
    EXPECT_TRUE(roots.empty()) << "a damaged file built objects anyway\n" << WriteDataText(*doc);
    for (const DataError& e : errors) {
      EXPECT_FALSE(e.file.empty());
      EXPECT_FALSE(e.message.empty());
      EXPECT_TRUE(e.pointer.empty() || e.pointer[0] == '/') << e.ToString();
    }
  }
  for (GameObject* r : roots) world.Destroy(r);
  world.FlushDestroyed();
  EXPECT_TRUE(world.AllObjects().empty());
  return !errors.empty();
}

TEST(DataFuzzTest, DamagedRealFilesNeverCrashTheLoader) {
  const fs::path assets = fs::path(RAGBRAWL_SOURCE_DIR) / "assets";
  std::vector<Source> sources = RealDataFiles(assets);
  ASSERT_FALSE(sources.empty());
  for (Source& src : sources) {
    std::vector<DataError> errors;
    std::optional<DataValue> doc = ParseDataText(src.text, src.file, errors);
    ASSERT_TRUE(doc) << "the real file must parse: " << ErrorLines(errors).front();
    src.doc = std::move(*doc);
  }
  Resources::SetAssetsRoot(assets.string());
  World world;
  Damager damage(20261223);
  constexpr int kCopies = 2000;
  int refused = 0;
  for (int i = 0; i < kCopies && !HasFailure(); ++i) {
    const Source& src = sources[i % sources.size()];
    std::vector<DataError> errors;
    if (i % 2 == 0) {
      const std::string text = damage.Bytes(src.text);
      refused += ExpectErrorsOrAValidBuild(world, src, ParseDataText(text, src.file, errors), errors);
    } else {
      // Built as damaged, without a trip through text (its pointers are the original's).
      refused += ExpectErrorsOrAValidBuild(world, src, damage.Tree(src.doc), errors);
    }
  }
  EXPECT_GT(refused, kCopies / 4) << "the damage should mostly be caught";
  EXPECT_LT(refused, kCopies) << "some damage is harmless (a changed name, a dropped optional key)";
  Resources::SetAssetsRoot("assets");
}

}  // namespace
