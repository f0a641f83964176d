// Every rewarded-video offer taken the way a player takes it, headless with videos always ready:
// a script clicks what the screen shows (click_text, which works only the topmost thing under
// it), taps the offer's screen rectangle, or moves the keyboard focus to it and presses Return.
// The battles start straight from the command line, which must bring the ad host with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

namespace {

using nlohmann::json;

// A player who owns no boosters and has seen the tutorial: the pause panel's slots can only
// offer their videos.
constexpr const char* kNoBoosters = R"({"version": 1, "ints": {"FirstTimePlayGame": 1, "Classic1": 4,
  "Classicunlocked": 1, "COIN": 100, "BOOSTER_HEALTH": 0, "BOOSTER_STRENGH": 0, "BOOSTER_KILL": 0,
  "NEVERSHOWAGAIN": 1}, "floats": {"GAMESPEED": 0.6}, "strings": {}})";
constexpr const char* kOneKill = R"({"version": 1, "ints": {"FirstTimePlayGame": 1, "Classic1": 4,
  "Classicunlocked": 1, "COIN": 100, "BOOSTER_HEALTH": 0, "BOOSTER_STRENGH": 0, "BOOSTER_KILL": 1,
  "NEVERSHOWAGAIN": 1}, "floats": {"GAMESPEED": 0.6}, "strings": {}})";

constexpr const char* kKillWatch = "GUI_/panelPause/Card/Boosters/SlotKill/AKill_Watch";

// The battle's start, then a pause by the back key, up to the kill slot's video offer.
json PausedAtTheOffer() {
  return json::parse(R"([
    {"wait_clickable": "GUI_/panelMission/Card/btnStart"}, {"click_text": "START"},
    {"wait_clickable": "GUI_/Canvas/btnPause"}, {"key": "Escape"},
    {"wait_clickable": "GUI_/panelPause/Card/Boosters/SlotKill/AKill_Watch", "timeout": 3}])");
}

struct OfferRun {
  json Go(const std::vector<std::string>& launch, const json& script, const char* prefs = nullptr) {
    if (prefs) {
      std::filesystem::create_directories(folder / "data");
      engine::testing::WriteFile(folder / "data/prefs.json", prefs);
    }
    // The report a while after the last step, when the answers it asked for have come.
    json steps = script;
    steps.push_back({{"at", 45}, {"report", true}});
    steps.push_back({{"quit", true}});
    engine::testing::WriteFile(folder / "script.json", steps.dump());
    std::vector<std::string> args = {"--headless",
                                     "--assets",
                                     integration::RepoAssets(),
                                     "--data-dir",
                                     folder / "data",
                                     "--ads",
                                     "ready",
                                     "--seconds",
                                     "60",
                                     "--script",
                                     folder / "script.json",
                                     "--report",
                                     folder / "report.json"};
    args.insert(args.end(), launch.begin(), launch.end());
    result = integration::RunGame(args);
    return json::parse(engine::testing::ReadFile(folder / "report.json"));
  }
  engine::testing::TempFolder folder;
  integration::RunResult result;
};

bool Logged(const json& report, const std::string& line) {
  for (const auto& l : report.at("log"))
    if (l.get<std::string>() == line) return true;
  return false;
}

int Pref(const json& report, const char* key) { return report.at("prefs").value(key, -1); }

void ExpectEveryStepOk(const json& report, const std::string& what) {
  for (const auto& step : report.at("steps")) EXPECT_TRUE(step.value("ok", false)) << what << ": " << step.dump();
}

// The kill slot's offer taken: the enemies go, the battle is won with the stored count left at
// 0, and the owed video opens after the win's advert.
void ExpectTheVideoKillTaken(const json& report, const std::string& what) {
  EXPECT_EQ(report.value("flow_state", ""), "won") << what;
  EXPECT_EQ(Pref(report, "BOOSTER_KILL"), 0) << what << ": a video booster spends nothing";
  EXPECT_TRUE(Logged(report, "ADManager:OpenAd->adName is dj_mfzs")) << what;
  EXPECT_TRUE(Logged(report, "ADManager:VideoCallBack->dj_mfzs_video_success")) << what;
}

TEST(OffersRun, ThePauseOfferTakesATapAtItsRectangleAndTheKeyboard) {
  // Where the offer is drawn, from a first run's report.
  OfferRun look;
  const json seen = look.Go({"--scene", "Classic_1"}, PausedAtTheOffer(), kNoBoosters);
  ExpectEveryStepOk(seen, "to the offer");
  json rect;
  for (const auto& e : seen.at("screen"))
    if (e.at("path") == kKillWatch) rect = e.at("rect");
  ASSERT_TRUE(rect.is_array()) << "no video offer on the kill slot: " << look.result.err;
  // The slot's EMPTY cover is drawn under the offer, not over it.
  const auto& screen = seen.at("screen");
  auto drawn = [&](const std::string& path) {
    for (size_t i = 0; i < screen.size(); ++i)
      if (screen[i].at("path") == path) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(drawn("GUI_/panelPause/Card/Boosters/SlotKill/Block"), drawn(kKillWatch));

  const struct {
    const char* what;
    json steps;
  } cases[] = {
      {"a tap at its centre",
       {{{"tap",
          {rect[0].get<double>() + rect[2].get<double>() / 2, rect[1].get<double>() + rect[3].get<double>() / 2}}}}},
      {"its caption clicked", {{{"click_text", "KILL ALL"}}}},
      // Resume has the focus; the joystick-side button is above it, the kill slot above that.
      {"the focus moved there and Return",
       json::parse(R"([{"key": "Up"}, {"wait_focus": "GUI_/panelPause/Card/JoySide/btnJoyLeft", "timeout": 1},
          {"key": "Up"}, {"wait_focus": "GUI_/panelPause/Card/Boosters/SlotKill/AKill_Watch", "timeout": 1},
          {"key": "Return"}])")},
  };
  for (const auto& c : cases) {
    json script = PausedAtTheOffer();
    for (const auto& step : c.steps) script.push_back(step);
    script.push_back({{"wait_text", "NEXT ▶"}, {"timeout", 5}});
    OfferRun run;
    const json report = run.Go({"--scene", "Classic_1"}, script, kNoBoosters);
    ExpectEveryStepOk(report, c.what);
    ExpectTheVideoKillTaken(report, c.what);
  }
}

// One case per kind of offer, each reached from the screen it lives on.
TEST(OffersRun, EveryOtherVideoOfferTakesAPlayersClick) {
  const json claimDaily = json::parse(R"([
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/day1/btn"}, {"click_text": "CLAIM"}])");
  auto then = [](json first, const char* more) {
    for (const auto& step : json::parse(more)) first.push_back(step);
    return first;
  };
  const struct {
    const char* what;
    std::vector<std::string> launch;
    const char* prefs;
    json script;
    std::function<void(const json&)> check;
  } cases[] = {
      {"the daily reward",
       {},
       nullptr,
       claimDaily,
       [](const json& r) {
         EXPECT_EQ(Pref(r, "Day 1"), 1);
         EXPECT_EQ(Pref(r, "COIN"), 200);
       }},
      {"the title's free coins",
       {},
       nullptr,
       then(claimDaily, R"([{"wait_clickable": "GUI_/GUIStart/HomeRewards/FreeCoins/btnWatch"},
                           {"click_text": "FREE\n+500"}])"),
       [](const json& r) {
         EXPECT_TRUE(Logged(r, "ADManager:VideoCallBack->home_mfzs_video_success"));
         EXPECT_EQ(Pref(r, "COIN"), 700);
       }},
      {"the lucky gift",
       {},
       nullptr,
       then(claimDaily, R"([{"wait_clickable": "GUI_/GUIStart/HomeRewards/LuckyGift/btnOpen"},
         {"click_text": "LUCKY\nGIFT"}, {"wait_clickable": "GUI_/GUIStart/HomeRewards/LuckyPanel/blockClick/btnArm"},
         {"click_text": "GET 3 SPINS"}, {"wait_clickable": "GUI_/GUIStart/HomeRewards/LuckyPanel/btnStart"},
         {"click_text": "SPIN"}, {"wait_clickable": "GUI_/GUIStart/HomeRewards/LuckyPanel/btnBack", "timeout": 5}])"),
       [](const json& r) { EXPECT_GT(Pref(r, "COIN"), 200) << "the spin paid"; }},
      {"the shop's kill booster",
       {},
       nullptr,
       then(claimDaily, R"([{"wait_clickable": "GUI_/GUIStart/btnBoosters"}, {"click_text": "BOOSTERS"},
         {"wait_clickable": "GUI_/GUIBoosters/Box/Items/BOOSTER_KILL/btnVideo"}, {"click_text": "WATCH ▶ +1"}])"),
       [](const json& r) {
         EXPECT_TRUE(Logged(r, "ADManager:VideoCallBack->dj_mfzs_video_success"));
         EXPECT_EQ(Pref(r, "BOOSTER_KILL"), 2);
       }},
      // A fighter left standing loses the last Gunfight level within seconds (with this seed: with
      // some the enemies fall to the arena's saws first).
      {"the revive after a loss",
       {"--scene", "Gunfight_10", "--seed", "3"},
       kNoBoosters,
       json::parse(R"([{"wait_clickable": "GUI_/panelMission/Card/btnStart"}, {"click_text": "START"},
         {"wait_clickable": "GUI_/panelEndgame/Image/Card/btnRevive", "timeout": 50}, {"click_text": "▶ REVIVE"},
         {"wait_clickable": "GUI_/Canvas/btnPause", "timeout": 2}])"),  // revived, fighting on
       [](const json& r) { EXPECT_TRUE(Logged(r, "ADManager:VideoCallBack->level_fail_mfzs_video_success")); }},
      // The owned kill booster wins the battle; the win panel offers double coins.
      {"the win panel's double coins",
       {"--scene", "Classic_1"},
       kOneKill,
       json::parse(R"([{"wait_clickable": "GUI_/panelMission/Card/btnStart"}, {"click_text": "START"},
         {"wait_clickable": "GUI_/Canvas/btnPause"}, {"key": "Escape"},
         {"wait_clickable": "GUI_/panelPause/Card/Boosters/SlotKill/AKill_BT", "timeout": 3},
         {"click_text": "KILL ALL"}, {"wait_clickable": "GUI_/panelEndgame/Card/Normal/doubleC", "timeout": 5},
         {"click_text": "▶ DOUBLE COINS"}])"),
       [](const json& r) {
         EXPECT_TRUE(Logged(r, "ADManager:VideoCallBack->double_mfzs_video_success"));
         EXPECT_EQ(r.value("flow_state", ""), "won");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OfferRun run;
    const json report = run.Go(c.launch, c.script, c.prefs);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    ExpectEveryStepOk(report, c.what);
    c.check(report);
  }
}

}  // namespace
