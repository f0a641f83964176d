// Layer names and the collision matrix: the project's layers file, damaged files, bad layers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/debug.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"

using namespace engine;

namespace {

// Each test below starts with this file loaded into the static settings of Physics2D, then queries
// them by name through LayerMask, switches pairs at run time or loads a temporary file over them.
// The macro has to expand to a string literal, since the path is joined at compile time.
const char* kProjectLayers = RAGBRAWL_SOURCE_DIR "/assets/settings/layers.json";

// Layer settings are static, so a load in one test would leak into the next; the fixture therefore
// loads before and resets after each one.
class LayersTest : public ::testing::Test {
 protected:
  // A failed load returns its error text, which the assertion prints; a fatal failure in SetUp
  // makes the framework skip the test body.
  void SetUp() override { ASSERT_EQ(Physics2D::LoadLayerSettings(kProjectLayers), ""); }
  void TearDown() override {
    Physics2D::ResetLayerSettings();
    // Tests that never call Write have no folder, and remove_all treats a missing path as nothing
    // to do.
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream dies at the end of its statement, so the file is flushed and closed
  // before the caller loads it. The counter gives each call a new name: layers0.json, then
  // layers1.json.
  std::string Write(const std::string& text) {
    std::filesystem::create_directories(dir_);
    const std::string path = (dir_ / ("layers" + std::to_string(n_++) + ".json")).string();
    std::ofstream(path) << text;
    return path;
  }

 private:
  // The process id keeps test programs that run at the same time from deleting each other's files.
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("ragbrawl_layers_" + std::to_string(::getpid()));
  int n_ = 0;
};

TEST_F(LayersTest, ProjectFileNamesEveryLayerTheGameUses) {
  std::set<int> numbers;
  for (const char* name : {"Default", "Player", "Enemy", "Player1", "PlayerLimb", "EnemyLimb", "Player2Limb",
                           "WeaponPlayer", "WeaponEnemy", "LIMIT", "SAWofPLAYER", "AXEofE", "Axe", "Trigger"}) {
    const int layer = LayerMask::NameToLayer(name);
    ASSERT_GE(layer, 0) << name;
    EXPECT_EQ(LayerMask::LayerToName(layer), name);
    numbers.insert(layer);
  }
  // The list holds 14 names, so a set of this size means no two of them share a number.
  EXPECT_EQ(numbers.size(), 14u);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(31), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  // An unknown name adds no bit: if LIMIT were layer 9, the mask would be 1 | 512 = 513.
  EXPECT_EQ(LayerMask::GetMask({"Default", "LIMIT", "nope"}), 1 | (1 << LayerMask::NameToLayer("LIMIT")));
}

TEST_F(LayersTest, MatrixCollidesEverywhereExceptTheListedPairs) {
  const int saw = LayerMask::NameToLayer("SAWofPLAYER"), limb = LayerMask::NameToLayer("PlayerLimb");
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(saw, limb));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(limb, saw));
  // Ignoring the saw against the limb must not switch off limb against limb.
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(limb, limb));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, LayerMask::NameToLayer("WeaponPlayer")));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(saw, LayerMask::NameToLayer("EnemyLimb")));
}

TEST_F(LayersTest, RunTimeSwitchesAreSymmetricAndReversible) {
  const int a = LayerMask::NameToLayer("WeaponPlayer"), b = LayerMask::NameToLayer("Player1");
  // Without a third argument the pair becomes ignored. It is set as (a, b) and read as (b, a),
  // then undone the other way round, so a change stored for one order only would fail.
  Physics2D::IgnoreLayerCollision(a, b);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(b, a));
  Physics2D::IgnoreLayerCollision(b, a, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(a, b));
}

TEST_F(LayersTest, OutOfRangeLayerIsAnErrorThatChangesNothing) {
  Debug::Capture log;
  Physics2D::IgnoreLayerCollision(-1, 3);
  Physics2D::IgnoreLayerCollision(3, 32);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"IgnoreLayerCollision", "0..31", "-1"}));
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"IgnoreLayerCollision", "32"}));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 3));
}

struct BadFile {
  const char* text;
  const char* error;  // after "<path>: "
};

TEST_F(LayersTest, DamagedFileIsReportedWithPathAndPointerAndLeavesTheSettings) {
  // Taken from the project's file before the bad loads; a load that replaced the names before
  // failing would change this number.
  const int player = LayerMask::NameToLayer("Player");
  const BadFile cases[] = {
      {"{ \"layers\": [", "expected JSON (the file does not parse)"},
      {"[]", "(top level): expected an object"},
      {"{}", "/layers: expected an array of layer names"},
      {"{\"layers\": [\"Default\", \"A\", 5]}", "/layers/2: expected a string"},
      {"{\"layers\": [\"Default\", \"A\", \"A\"]}", "/layers/2: expected a new name, \"A\" is layer 1"},
      {"{\"layers\": [\"Default\"], \"ignore\": {}}", "/ignore: expected an array of [layer, layer] pairs"},
      {"{\"layers\": [\"Default\"], \"ignore\": [[\"Default\"]]}", "/ignore/0: expected a pair [layer, layer]"},
      {"{\"layers\": [\"Default\"], \"ignore\": [[\"Default\", 1]]}", "/ignore/0/1: expected a layer name"},
      {"{\"layers\": [\"Default\"], \"ignore\": [[\"Default\", \"Ghost\"]]}",
       "/ignore/0/1: expected a layer named in /layers, not \"Ghost\""},
  };
  for (const BadFile& c : cases) {
    const std::string path = Write(c.text);
    const std::string error = Physics2D::LoadLayerSettings(path);
    // The text before the expected message must be exactly the path and ": ". If the message is
    // absent, find returns npos, substr yields the whole error and the comparison fails. Text
    // after the message is not compared.
    EXPECT_EQ(error.substr(0, error.find(c.error)), path + ": ") << c.text << " -> " << error;
    EXPECT_EQ(LayerMask::NameToLayer("Player"), player) << c.text;
  }
  std::string tooMany = "{\"layers\": [";
  // Builds L0 to L32, which is 33 names and one over the limit; only the first goes without a
  // leading comma.
  for (int i = 0; i < 33; ++i) tooMany += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
  EXPECT_NE(Physics2D::LoadLayerSettings(Write(tooMany + "]}")).find("/layers: expected at most 32 names"),
            std::string::npos);
  const std::string missing = (std::filesystem::temp_directory_path() / "no_such_layers.json").string();
  EXPECT_EQ(Physics2D::LoadLayerSettings(missing), missing + ": cannot be opened");
}

TEST_F(LayersTest, CommentsAndFreeSlotsAreAllowed) {
  const std::string path =
      Write("// test\n{ \"layers\": [\"Default\", \"\", \"Far\"], /* gap */ \"ignore\": [[\"Far\", \"Far\"]] }");
  ASSERT_EQ(Physics2D::LoadLayerSettings(path), "");
  // A layer's number is its index in the array, so the nameless slot before Far still counts.
  EXPECT_EQ(LayerMask::NameToLayer("Far"), 2);
  EXPECT_EQ(LayerMask::LayerToName(1), "");
  // A successful load replaces the earlier names instead of merging with them.
  EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(2, 2));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 2));
}

}  // namespace
