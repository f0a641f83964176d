// Damaged copies of every file of the real assets folder that the game reads (scenes, prefabs,
// sprites, animations, pictures, sounds, fonts, the build list and the layers file): each ends
// in a list of errors (and nothing built or loaded) or in a valid result; none crashes. Scenes
// and prefabs are built as inert templates, so only the loader runs, never game code.
//
// Each file gets its own damage, drawn from its name and the copy's number: the same every run,
// and a file added to the assets changes no other file's damage. The files are dealt to shards
// that CTest runs side by side; the sanitizer build damages fewer copies of each file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/scene/build_list.h"
#include "engine/scene/layer_settings.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/resources.h"
#include "engine/support/temp_folder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif
// Copies of each file, half of them damaged as bytes and half as a tree (data text only);
// RAGBRAWL_FUZZ_COPIES asks for more (docs/RELIABILITY.md has the long run).
int CopiesPerFile() {
  const char* given = std::getenv("RAGBRAWL_FUZZ_COPIES");
  const int n = given ? std::atoi(given) : 0;
  return n > 0 ? n : kSanitized ? 8 : 24;
}
constexpr int kShards = 4;

enum class Reader { Scene, Prefab, Resource, BuildList, Layers };

struct Source {
  std::string file;  // relative to the assets folder
  std::string text;
  Reader reader;
  const Resources::Loader* loader = nullptr;  // for Reader::Resource
  std::optional<DataValue> doc;               // data text: the parsed original
};

// Files of the assets folder that nothing in the game reads.
bool NotRead(const std::string& file) { return file == "README.md" || file.ends_with("-LICENSE.txt"); }

const Resources::Loader* LoaderFor(const std::string& file) {
  for (const Resources::Loader& loader : Resources::loaders())
    for (const std::string& ext : loader.extensions)
      if (file.ends_with(ext)) return &loader;
  return nullptr;
}

// What reads this file; nullopt when nothing the fuzz knows of does.
std::optional<Reader> ReaderOf(const std::string& file) {
  if (file == BuildList::kFile) return Reader::BuildList;
  if (file == LayerSettings::kFile) return Reader::Layers;
  if (file.starts_with("scenes/") && file.ends_with(".scene.json")) return Reader::Scene;
  if (file.ends_with(".prefab.json")) return Reader::Prefab;
  if (LoaderFor(file)) return Reader::Resource;
  return std::nullopt;
}

// Every file under the assets folder, sorted; those no reader claims in unclaimed.
std::vector<Source> AssetFiles(const fs::path& assets, std::vector<std::string>* unclaimed = nullptr) {
  std::vector<Source> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string file = fs::relative(it->path(), assets).generic_string();
    if (NotRead(file)) continue;
    const std::optional<Reader> reader = ReaderOf(file);
    if (!reader) {
      if (unclaimed) unclaimed->push_back(file);
      continue;
    }
    out.push_back({file, engine::testing::ReadFile(it->path().string()), *reader, LoaderFor(file), {}});
  }
  std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.file < b.file; });
  return out;
}

bool IsDataText(const std::string& file) { return file.ends_with(".json"); }

uint32_t NameHash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Tree damage: a value of another type, a key deleted, an element doubled, a subtree moved.
class Damager {
 public:
  explicit Damager(std::seed_seq& seed) : rng_(seed) {}

  std::string Bytes(std::string text) {
    if (text.empty()) return text;
    switch (Pick(3)) {
      case 0: text.resize(Pick(text.size())); break;
      case 1:
        for (int n = 1 + Pick(3); n > 0; --n) text[Spot(text.size())] = static_cast<char>(Pick(256));
        break;
      default: text.insert(Spot(text.size()), 1, "{}[],:\"0\\/"[Pick(11)]);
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
  // Half the time within the first 64 bytes: the header of a picture, sound or font, whose
  // sizes and counts the rest of the file is read by.
  size_t Spot(size_t n) { return Pick(2) == 0 ? Pick(std::min<size_t>(n, 64)) : Pick(n); }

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
    static const DataValue kinds[] = {DataValue::Null(),         DataValue::Bool(true),      DataValue::Int(0),
                                      DataValue::Int(-1),        DataValue::Int(4000000000), DataValue::Float(1e300),
                                      DataValue::Float(0.5),     DataValue::String(""),      DataValue::String("Nope"),
                                      DataValue::String("../x"), DataValue::Array(),         DataValue::Object()};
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
    if (src.reader == Reader::Prefab) {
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

// Writes the damaged bytes over the file's scratch copy and reads it as the game would; true
// when it was refused. Only for files read from the assets folder (not scenes and prefabs).
bool ExpectErrorsOrAValidLoad(const Source& src, const std::string& bytes, const fs::path& scratch) {
  engine::testing::WriteFile((scratch / src.file).string(), bytes);
  if (src.reader == Reader::Resource) {
    std::string error;
    const std::shared_ptr<Resource> loaded = src.loader->load((scratch / src.file).string(), error);
    if (!loaded) {
      EXPECT_FALSE(error.empty()) << src.file << ": refused without saying why";
    }
    return !loaded;
  }
  std::vector<DataError> errors;
  if (src.reader == Reader::BuildList) {
    BuildList::Load(errors);
  } else {
    const bool loaded = LayerSettings::LoadFromAssets(errors);
    EXPECT_EQ(loaded, errors.empty()) << src.file;
  }
  for (const DataError& e : errors) {
    EXPECT_EQ(e.file, src.file) << e.ToString();
    EXPECT_FALSE(e.message.empty()) << e.ToString();
    EXPECT_TRUE(e.pointer.empty() || e.pointer[0] == '/') << e.ToString();
  }
  return !errors.empty();
}

class DataFuzzTest : public ::testing::TestWithParam<int> {};

TEST_P(DataFuzzTest, DamagedRealFilesNeverCrashTheLoader) {
  const fs::path assets = fs::path(RAGBRAWL_SOURCE_DIR) / "assets";
  // Damaged files are written over a copy of the assets folder, so a sprite still finds its
  // picture beside it and the real folder is never touched.
  engine::testing::TempFolder scratch;
  fs::copy(assets, scratch.path(), fs::copy_options::recursive);
  std::vector<Source> sources;
  std::vector<Source> all = AssetFiles(assets);
  for (size_t i = GetParam(); i < all.size(); i += kShards) sources.push_back(std::move(all[i]));
  ASSERT_FALSE(sources.empty());
  for (Source& src : sources) {
    if (!IsDataText(src.file)) continue;
    std::vector<DataError> errors;
    src.doc = ParseDataText(src.text, src.file, errors);
    ASSERT_TRUE(src.doc) << "the real file must parse: " << ErrorLines(errors).front();
  }
  Resources::SetAssetsRoot(scratch.str());
  std::vector<DataError> layerErrors;
  ASSERT_TRUE(LayerSettings::LoadFromAssets(layerErrors)) << "the game's layers, as a run has them";
  World world;
  int dataCopies = 0, refused = 0;
  const int copies = CopiesPerFile();
  for (const Source& src : sources) {
    for (int copy = 0; copy < copies && !HasFailure(); ++copy) {
      std::seed_seq seed{NameHash(src.file), static_cast<uint32_t>(copy)};
      Damager damage(seed);
      const bool asTree = copy % 2 == 1 && src.doc;
      std::vector<DataError> errors;
      bool wasRefused = false;
      if (src.reader == Reader::Scene || src.reader == Reader::Prefab) {
        if (asTree)  // built as damaged, without a trip through text (its pointers are the original's)
          wasRefused = ExpectErrorsOrAValidBuild(world, src, damage.Tree(*src.doc), errors);
        else
          wasRefused =
              ExpectErrorsOrAValidBuild(world, src, ParseDataText(damage.Bytes(src.text), src.file, errors), errors);
      } else {
        wasRefused = ExpectErrorsOrAValidLoad(
            src, asTree ? WriteDataText(damage.Tree(*src.doc)) : damage.Bytes(src.text), scratch.path());
      }
      if (src.doc) dataCopies += 1, refused += wasRefused;
    }
    if (HasFailure()) ADD_FAILURE() << "in damaged copies of " << src.file;
    engine::testing::WriteFile((scratch.path() / src.file).string(), src.text);
    if (src.reader == Reader::Layers) {
      ASSERT_TRUE(LayerSettings::LoadFromAssets(layerErrors));
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(refused, dataCopies / 4) << "the damage should mostly be caught";
  EXPECT_LT(refused, dataCopies) << "some damage is harmless (a changed name, a dropped optional key)";
  Resources::SetAssetsRoot("assets");
}

INSTANTIATE_TEST_SUITE_P(Shards, DataFuzzTest, ::testing::Range(0, kShards));

TEST(DataFuzzCoverageTest, EveryFileOfTheAssetsFolderIsDamagedByTheFuzz) {
  std::vector<std::string> unclaimed;
  const std::vector<Source> sources = AssetFiles(fs::path(RAGBRAWL_SOURCE_DIR) / "assets", &unclaimed);
  EXPECT_EQ(unclaimed, std::vector<std::string>{}) << "a new kind of file: give it its reader above, or list it "
                                                      "as read by nothing";
  const struct {
    Reader reader;
    const char* file;
    const char* loader;  // the resource class whose loader reads it
  } kinds[] = {
      {Reader::Scene, "scenes/Menu.scene.json", ""},
      {Reader::Prefab, "resources/ModeCatalogue.prefab.json", ""},
      {Reader::Prefab, "resources/ui/ReplayControls.prefab.json", ""},
      {Reader::Resource, "fonts/DejaVuSans.ttf", "Font"},
      {Reader::BuildList, "settings/build.json", ""},
      {Reader::Layers, "settings/layers.json", ""},
  };
  for (const auto& k : kinds) {
    const auto it = std::find_if(sources.begin(), sources.end(), [&](const Source& s) { return s.file == k.file; });
    ASSERT_NE(it, sources.end()) << k.file;
    EXPECT_EQ(it->reader, k.reader) << k.file;
    EXPECT_EQ(it->loader && it->reader == Reader::Resource ? it->loader->typeName : "", k.loader) << k.file;
  }
  // Every extension a loader reads that the assets use is damaged through that loader.
  for (const Resources::Loader& loader : Resources::loaders())
    for (const std::string& ext : loader.extensions) {
      const auto it =
          std::find_if(sources.begin(), sources.end(), [&](const Source& s) { return s.file.ends_with(ext); });
      if (it == sources.end()) continue;  // .otf: no file of it yet
      EXPECT_EQ(it->reader, Reader::Resource) << it->file;
      EXPECT_EQ(it->loader, &loader) << it->file << " is read by the " << loader.typeName << " loader";
    }
}

}  // namespace
