// The whole game killed at random moments while it saves, and sent SIGKILL. The rounds take turns
// at the game's writers: a --soak run tapping anything (shops, daily rewards, options, battles),
// a script in the menus (the day's reward claimed, the options switched, boosters bought over and
// over) and the bot winning campaign levels one after another (stars, missions, coins, the next
// level or mode opened). They follow one another in one data folder, each game starting from what
// the last kill left, so every check compares the file with the one before the run:
//   - it is whole (loads without a damaged-file error) and no temporary file outlives the next start;
//   - every key it held is still there: the game never deletes one, so a missing key is lost data;
//   - a level won (1..3 stars) is still won, a level open (won or 4) is not locked again, a mode
//     open and a mission met stay so;
//   - it is a state the game was in, not half of a change: a met mission's level is won, a won
//     level's next level is open;
//   - the balance and booster counts are real ones.
// RAGBRAWL_KILL_ROUNDS sets the number of kills (a few by default; docs/RELIABILITY.md has the long
// run and its result). The summary line counts the kills that landed inside a save and the rounds
// whose kill kept a change of each kind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/debug.h"
#include "engine/prefs/player_prefs.h"
#include "engine/support/temp_folder.h"
#include "game/state/pref_keys.h"
#include "integration/run_binary.h"

namespace integration {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::testing::TempFolder;
using engine::testing::WriteFile;
using Values = std::map<std::string, PlayerPrefs::Value>;

int Rounds() {
  const char* given = std::getenv("RAGBRAWL_KILL_ROUNDS");
  const int n = given ? std::atoi(given) : 0;
  return n > 0 ? n : 6;
}

enum class Play { Soak, Menus, Battles };
const char* const kPlayNames[] = {"the soak", "the menus script", "the bot's battles"};

// Ten minutes of game time in the menus, a step every 0.1 s: claims the day's reward when it is
// offered, then switches the three options, buys two kinds of booster and buys or wears looks in
// the wardrobe, round after round.
std::string MenusScript() {
  std::string s = R"([{"wait_text": "CLAIM", "timeout": 2}, {"at": 1.0, "click_text": "CLAIM"})";
  const char* cycle[] = {"GUI_/GUIStart/btnOptions",
                         "GUI_/GUIOptions/Box/SOUND/Switch",
                         "GUI_/GUIOptions/Box/MUSIC/Switch",
                         "GUI_/GUIOptions/Box/VIBRATION/Switch",
                         "GUI_/GUIOptions/btnBack",
                         "GUI_/GUIStart/btnBoosters",
                         "GUI_/GUIBoosters/Box/Items/BOOSTER_HEALTH/btnBuy",
                         "GUI_/GUIBoosters/Box/Items/BOOSTER_STRENGH/btnBuy",
                         "GUI_/GUIBoosters/btnBack",
                         "GUI_/GUIStart/btnWardrobe",
                         "GUI_/GUIWardrobe/Box/Colours/Colour5",
                         "GUI_/GUIWardrobe/Box/Accessories/Accessory3",
                         "GUI_/GUIWardrobe/Box/Colours/Colour2",
                         "GUI_/GUIWardrobe/Box/Accessories/Accessory6",
                         "GUI_/GUIWardrobe/btnBack"};
  for (int tenths = 30; tenths < 6000;)
    for (const char* path : cycle) {
      s += ",\n {\"at\": " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + ", \"click\": \"" +
           path + "\"}";
      ++tenths;
    }
  return s + "]";
}

pid_t StartGame(Play play, const std::string& dataDir, const std::string& script, uint64_t seed) {
  // A campaign level to start the battles from, in any of the three modes.
  static const std::pair<const char*, int> kModes[] = {{"Classic", 15}, {"Blades", 12}, {"Gunfight", 10}};
  const auto& [mode, levels] = kModes[seed % 3];
  const std::string scene = std::string(mode) + "_" + std::to_string(1 + seed / 3 % levels);
  std::vector<std::string> args = {RAGBRAWL_BINARY, "--headless", "--assets", RepoAssets(),
                                   "--data-dir",    dataDir,      "--seed",   std::to_string(seed)};
  switch (play) {
    case Play::Soak: args.insert(args.end(), {"--soak", "100000000"}); break;
    case Play::Menus: args.insert(args.end(), {"--script", script}); break;
    case Play::Battles: args.insert(args.end(), {"--scene", scene, "--autoplay-loop", "--seconds", "1000000"}); break;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(RAGBRAWL_BINARY, argv.data());
    _exit(127);
  }
  return pid;
}

// The prefs file's modification time, or none.
fs::file_time_type Stamp(const fs::path& file) {
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(file, ec);
  return ec ? fs::file_time_type::min() : t;
}

// The store as the game would read it, with what reading it logged.
Values Read(const fs::path& data, std::vector<engine::LogLine>* logged) {
  engine::Debug::Capture log;
  PlayerPrefs::Open(data.string());
  Values v = PlayerPrefs::All();
  PlayerPrefs::ResetInMemory();
  if (logged) *logged = log.lines();
  return v;
}

int IntOf(const Values& v, const std::string& key) {
  const auto it = v.find(key);
  const int* i = it == v.end() ? nullptr : std::get_if<int>(&it->second);
  return i ? *i : 0;
}

// "Classic12" -> true: a level's state (a mode's letters, then digits); "Classic1MissionA",
// "Classicunlocked" and the daily reward's "Day 3" are not.
bool IsLevelKey(const std::string& key) {
  size_t letters = 0;
  while (letters < key.size() && std::isalpha(static_cast<unsigned char>(key[letters]))) ++letters;
  size_t digits = letters;
  while (digits < key.size() && std::isdigit(static_cast<unsigned char>(key[digits]))) ++digits;
  return letters > 0 && digits > letters && digits == key.size();
}

bool Won(int state) { return state >= 1 && state <= 3; }

// What one kind of writer changed between two stores.
struct Kind {
  const char* name;
  bool (*owns)(const std::string& key);
};
const Kind kKinds[] = {
    {"wins", [](const std::string& k) { return IsLevelKey(k) || k.find("Mission") != std::string::npos; }},
    {"purchases", [](const std::string& k) { return k.rfind("BOOSTER_", 0) == 0 || k.rfind("LOOK", 0) == 0; }},
    {"coins", [](const std::string& k) { return k == game::keys::Coin; }},
    {"daily rewards", [](const std::string& k) { return k == game::keys::DayLate || k == game::keys::DayCount; }},
    {"options",
     [](const std::string& k) {
       return k == game::keys::Music || k == game::keys::Sound || k == game::keys::Vibration ||
              k == game::keys::GameSpeed || k == game::keys::JoyLeft;
     }},
};

// "Classic3MissionB" -> "Classic3"; "" for a key that is not a mission's.
std::string LevelOfMission(const std::string& key) {
  const size_t at = key.find("Mission");
  return at != std::string::npos && at + 8 == key.size() && IsLevelKey(key.substr(0, at)) ? key.substr(0, at) : "";
}

// "Classic3" -> "Classic4" when the campaign has that level (its scene is in the assets), else "".
std::string NextLevel(const std::string& key) {
  size_t digits = key.size();
  while (std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
  const std::string mode = key.substr(0, digits), next = std::to_string(std::stoi(key.substr(digits)) + 1);
  return fs::exists(RepoAssets() + "/scenes/" + mode + "_" + next + ".scene.json") ? mode + next : "";
}

// Half of a change the game makes in one save, or "" when the store is a whole state.
std::string Torn(const Values& v) {
  // A worn look was bought first (colour set 0 is free; the accessory is stored + 1).
  const int colour = IntOf(v, game::keys::LookColour), accessory = IntOf(v, game::keys::LookAccessory) - 1;
  if (colour > 0 && !((static_cast<unsigned>(IntOf(v, game::keys::LooksColours)) >> colour) & 1u))
    return "colour set " + std::to_string(colour) + " is worn but not owned";
  if (accessory >= 0 && !((static_cast<unsigned>(IntOf(v, game::keys::LooksAccessories)) >> accessory) & 1u))
    return "accessory " + std::to_string(accessory) + " is worn but not owned";
  for (const auto& [key, value] : v) {
    const std::string level = LevelOfMission(key);
    if (!level.empty() && IntOf(v, key) == 1 && !Won(IntOf(v, level)))
      return key + " is met but " + level + " reads " + std::to_string(IntOf(v, level));
    if (IsLevelKey(key) && Won(IntOf(v, key))) {
      const std::string next = NextLevel(key);
      if (!next.empty() && IntOf(v, next) == 0) return key + " is won but " + next + " is locked";
    }
  }
  return "";
}

// What the kill must not have undone, or "" when nothing was.
std::string Lost(const Values& before, const Values& after) {
  for (const auto& [key, value] : before) {
    const auto it = after.find(key);
    if (it == after.end()) return "the key " + key + " is gone";
    if (it->second.index() != value.index()) return "the key " + key + " changed its type";
    const int was = IntOf(before, key), now = IntOf(after, key);
    if (IsLevelKey(key) && Won(was) && !Won(now))
      return "the won level " + key + " reads " + std::to_string(now) + ", was " + std::to_string(was);
    if (IsLevelKey(key) && was != 0 && now == 0) return "the open level " + key + " is locked again";
    const bool sticky = key.find("Mission") != std::string::npos || key.ends_with("unlocked");
    if ((key == game::keys::LooksColours || key == game::keys::LooksAccessories) && (was & ~now) != 0)
      return "a bought look is gone from " + key;
    if (sticky && was == 1 && now != 1) return key + " was 1 and reads " + std::to_string(now);
  }
  for (const char* key :
       {game::keys::Coin, game::keys::BoosterHealth, game::keys::BoosterStrength, game::keys::BoosterKill})
    if (IntOf(after, key) < 0) return std::string(key) + " is " + std::to_string(IntOf(after, key));
  return "";
}

TEST(KillTest, AGameKilledAtAnyMomentKeepsAWholeFileAndItsWonLevels) {
  std::mt19937_64 entropy(std::random_device{}());
  const int rounds = Rounds();
  TempFolder dir;
  const fs::path data = dir / "data", prefs = data / "prefs.json";  // NOLINT
  fs::create_directories(data);
  WriteFile(
      prefs,
      R"({"version": 1, "ints": {"FirstTimePlayGame": 1, "COIN": 900, "Classic1": 3, "Classic2": 4, "Classicunlocked": 1, "Classic1MissionA": 1, "BOOSTER_KILL": 2}})");
  WriteFile(dir / "menus.json", MenusScript());
  int midSave = 0;
  std::map<std::string, int> kept;  // kind of change -> rounds whose file holds one
  for (int round = 0; round < rounds; ++round) {
    const Play play = static_cast<Play>(round % 3);
    if (play == Play::Menus) {  // coins to buy with, and a new day for the daily reward
      PlayerPrefs::Open(data.string());
      if (PlayerPrefs::GetInt(game::keys::Coin) < 10000) PlayerPrefs::SetInt(game::keys::Coin, 100000);
      PlayerPrefs::SetInt(game::keys::DayLate, 0);
      ASSERT_TRUE(PlayerPrefs::Save());
      PlayerPrefs::ResetInMemory();
    }
    const Values before = Read(data, nullptr);
    ASSERT_EQ(Torn(before), "") << "before round " << round;
    const fs::file_time_type written = Stamp(prefs);
    const uint64_t seed = entropy() % 100000;
    const int delayMs = static_cast<int>(entropy() % 1500);
    SCOPED_TRACE("round " + std::to_string(round) + " (" + kPlayNames[round % 3] + "): seed " + std::to_string(seed) +
                 ", killed " + std::to_string(delayMs) + " ms after the game's first save");
    const pid_t child = StartGame(play, data.string(), dir / "menus.json", seed);
    ASSERT_GT(child, 0);
    // Until the game has saved once (a start-up save or the first tap's), or it ended.
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 60000 && Stamp(prefs) == written; waited += 5) {
      if (waitpid(child, &status, WNOHANG) == child) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself; status " << status;
    midSave += fs::exists(prefs.string() + ".tmp-" + std::to_string(child));

    std::vector<engine::LogLine> logged;
    const Values after = Read(data, &logged);
    for (const engine::LogLine& line : logged) ADD_FAILURE() << "on reading the file after the kill: " << line.text;
    ASSERT_EQ(Lost(before, after), "") << "after the kill";
    ASSERT_EQ(Torn(after), "") << "after the kill";
    for (const auto& entry : fs::directory_iterator(data)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " outlived the next start";
    }
    for (const Kind& kind : kKinds)
      for (const auto& [key, value] : after)
        if (kind.owns(key) && (!before.count(key) || before.at(key) != value)) {
          ++kept[kind.name];
          break;
        }
  }
  std::string summary = "kill test: " + std::to_string(rounds) + " kills, " + std::to_string(midSave) +
                        " inside a save; rounds that kept a change of";
  for (const Kind& kind : kKinds) summary += std::string(" ") + kind.name + " " + std::to_string(kept[kind.name]) + ",";
  summary.back() = '\n';
  std::cout << summary;
  RecordProperty("kills", rounds);
  RecordProperty("inside_a_save", midSave);
}

}  // namespace
}  // namespace integration
