// A seeded mutation fuzz of the parsers that read files a player or a tester hands the game:
// replays, preferences and scripts (scenes and every other asset: DataFuzzTest). Each seed is
// damaged over and over (bytes flipped, cut, repeated, hostile numbers and names put in) and
// read; the sanitizer build runs it too. A replay must also cost memory by its bytes: what it
// holds is bounded by its lines, whatever frames it claims.
//
// RAGBRAWL_PARSER_FUZZ_RUNS sets the copies of each seed (docs/RELIABILITY.md has the long run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/automation/automation_script.h"
#include "engine/automation/replay.h"
#include "engine/core/debug.h"
#include "engine/data/data_text.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/support/temp_folder.h"

using namespace engine;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultRuns = 300;
#else
constexpr int kDefaultRuns = 2000;
#endif

int Runs() {
  const char* given = std::getenv("RAGBRAWL_PARSER_FUZZ_RUNS");
  const int n = given ? std::atoi(given) : 0;
  return n > 0 ? n : kDefaultRuns;
}

// Damage a file the way a bad disk, a careless edit or a hostile tester would.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}
  std::string operator()(std::string text) {
    const int edits = 1 + Pick(4);
    for (int i = 0; i < edits && !text.empty(); ++i) {
      const size_t at = Pick(text.size());
      const size_t len = 1 + Pick(std::min<size_t>(64, text.size() - at));
      switch (Pick(7)) {
        case 0: text[at] = static_cast<char>(Pick(256)); break;
        case 1: text.erase(at, len); break;
        case 2: text.insert(at, text.substr(at, len)); break;
        case 3: text.resize(at); break;
        default: {
          // A hostile token over a number or a name.
          static const char* const kTokens[] = {"-5",           "18446744073709551611",
                                                "5183000",      "99999999999",
                                                "-1",           "%",
                                                "%G1",          "nan",
                                                "1e308",        "-0",
                                                "0x10",         "\n= 5183000\n",
                                                "\n.\n",        "\"",
                                                "[{",           "null",
                                                "{\"at\": -1}", "2147483647"};
          const size_t end = text.find_first_of(" \n,:}]\"", at);
          const std::string token = Pick(8) == 0 ? std::string(5000, 'A') : kTokens[Pick(std::size(kTokens))];
          text.replace(at, end == std::string::npos ? 0 : end - at, token);
        }
      }
    }
    return text;
  }
  size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

 private:
  std::mt19937 rng_;
};

// The checksum line made right again: most damage must reach the parser behind it.
std::string Resigned(const std::string& text) {
  const size_t at = text.rfind("check ");
  const std::string body = at == std::string::npos ? text : text.substr(0, at);
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ull;
  char check[40];
  std::snprintf(check, sizeof check, "check %016llx\n", static_cast<unsigned long long>(hash));
  return (body.empty() || body.back() == '\n' ? body : body + "\n") + check;
}

class ParserFuzzTest : public ::testing::Test {
 protected:
  void SetUp() override { Debug::SetEchoToStderr(false); }
  void TearDown() override { Debug::SetEchoToStderr(true); }
};

TEST_F(ParserFuzzTest, DamagedReplaysAreReadOrRefusedInMemoryBoundedByTheirBytes) {
  const ReplayFormat format{"fuzz-replay", {{"mode", "bad mode"}}, "battle"};
  Input::Reset();
  ReplayRecorder r;
  ReplayHeader h;
  h.build = "b1";
  h.seed = 3;
  h.scene = "Arena_1";
  h.fields = {{"mode", "fast"}};
  h.prefs = {{"COIN", 40}, {"GAMESPEED", 0.6f}, {"MODE", std::string("Classic")}};
  r.Begin(format, h);
  for (int i = 0; i < 300; ++i) {
    if (i % 7 == 0) r.AddAction({ReplayAction::Kind::Axis, "Horizontal", i % 2 ? 1.f : -1.f});
    if (i % 50 == 0) r.AddAction({ReplayAction::Kind::Click, "GUI_/btn Play", 0});
    r.CaptureFrame(1 / 60.f, 0);
    r.EndFrame(static_cast<uint64_t>(i));
  }
  const std::vector<std::string> seeds = {r.Text("quit", 120, "Arena_2"), r.Text("seconds")};
  Mutator mutate(1);
  int read = 0, refused = 0;
  for (const std::string& seed : seeds)
    for (int i = 0; i < Runs(); ++i) {
      std::string text = mutate(seed);
      if (mutate.Pick(4) != 0) text = Resigned(text);
      std::string why;
      const std::optional<ReplayPlayer> p = ReplayPlayer::Parse(text, "fuzz.rbr", format, "b1", &why);
      if (!p) {
        EXPECT_FALSE(why.empty());
        EXPECT_LT(why.size(), 400u) << "one line, not the file: " << why.substr(0, 80);
        ++refused;
        continue;
      }
      ++read;
      EXPECT_LE(p->framesHeld(), static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
      EXPECT_LE(p->frameCount(), kMaxReplayFrames);
      EXPECT_TRUE(IsPlainName(p->header().scene));
    }
  RecordProperty("read", read);
  RecordProperty("refused", refused);
  EXPECT_GT(read, 0) << "some damage leaves a readable replay";
  EXPECT_GT(refused, 0);
}

TEST_F(ParserFuzzTest, DamagedPreferencesFilesOpenAsAStoreAndNeverAbort) {
  engine::testing::TempFolder dir;
  PlayerPrefs::Open(dir.str());
  PlayerPrefs::SetInt("COIN", 2147483647);
  PlayerPrefs::SetInt("Classic1", 3);
  PlayerPrefs::SetFloat("GAMESPEED", 0.6f);
  PlayerPrefs::SetString("MODE_CONTINUE", "Blades");
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string seed = engine::testing::ReadFile(dir / "prefs.json");
  Mutator mutate(2);
  // Each copy is opened, saved and opened again (a save syncs the disk: a quarter of the runs).
  for (int i = 0; i < std::max(1, Runs() / 4); ++i) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    engine::testing::WriteFile(dir / "prefs.json", mutate(seed));
    PlayerPrefs::Open(dir.str());
    // Whatever was read is a store the game writes back and reads again unchanged.
    const std::map<std::string, PlayerPrefs::Value> read = PlayerPrefs::All();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::All().size(), read.size());
    for (const auto& [key, value] : read) {
      const auto it = PlayerPrefs::All().find(key);
      ASSERT_NE(it, PlayerPrefs::All().end()) << key;
      if (std::holds_alternative<float>(value) && std::isnan(std::get<float>(value))) continue;
      EXPECT_EQ(it->second, value) << key;
    }
  }
  PlayerPrefs::ResetInMemory();
}

TEST_F(ParserFuzzTest, DamagedScriptsAreReadOrRefusedWithErrors) {
  const std::vector<std::string> seeds = {
      R"([{"at": 0, "axis": "Horizontal", "value": -1}, {"at": 1.5, "key": "Escape"},
          {"at": 2, "click": "GUI_/panelEndgame/btnNext"}, {"at": 3, "scene": "Classic_1"},
          {"at": 4, "report": true}, {"at": 9, "quit": true}])",
      R"([{"wait_text": "GO!", "timeout": 4}, {"click_text": "Pause"}, {"wait_scene": "Menu", "timeout": 2},
          {"wait_clickable": "GUI_/btnPlay"}, {"wait_focus": "GUI_/btnPlay"}, {"type": "duel 1"},
          {"at": 5, "screenshot": "shots/a.png"}, {"at": 6, "screenshots": 0.5}])"};
  Mutator mutate(3);
  int read = 0, refused = 0;
  for (const std::string& seed : seeds)
    for (int i = 0; i < Runs(); ++i) {
      std::vector<DataError> errors;
      const std::string text = mutate(seed);
      std::optional<DataValue> doc = ParseDataText(text, "fuzz.json", errors);
      std::optional<AutomationScript> script;
      if (doc) script = AutomationScript::Parse(*doc, "fuzz.json", errors);
      EXPECT_EQ(script.has_value(), errors.empty()) << text.substr(0, 120);
      (script ? read : refused)++;
    }
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
