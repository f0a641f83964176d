// A first game played in a real window under Xvfb with real input events, the keyboard alone
// and then the mouse alone: from the title (past the first start's daily reward) through the
// campaign to Classic_1, past the tutorial and the mission panel, a pause, the kill booster
// (one comes with every first start), and the win panel, checked in a screenshot's pixels
// against a paused frame; then on to the next level.
//
// The script only waits and reports (it sends no input): each gate waits for a button to have
// the keyboard's focus or to be clickable and writes the report, and the test then acts on it
// with xdotool. With RAGBRAWL_KEEP_SHOTS=<folder> every gate's screen is kept there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/pixel_buffer.h"
#include "run_binary.h"
#include "window_session.h"

namespace {

using nlohmann::json;

constexpr const char* kPlay = "GUI_/GUIStart/btnPlay";
constexpr const char* kModes = "GUI_/GUIContinue/Box/btnModes";
constexpr const char* kPause = "GUI_/Canvas/btnPause";
constexpr const char* kResume = "GUI_/panelPause/Card/btnResume";
constexpr const char* kKill = "GUI_/panelPause/Card/Boosters/SlotKill/AKill_BT";
constexpr const char* kNext = "GUI_/panelEndgame/Card/Normal/btnNext";
constexpr const char* kWinTitle = "GUI_/panelEndgame/Card/titleWin/Face";
constexpr const char* kWinCard = "GUI_/panelEndgame/Card";
constexpr const char* kMissions = "GUI_/panelEndgame/Card/Normal/Missions/";

using integration::Gate;

struct Rgb {
  int r, g, b;
};

bool Near(const engine::Color32& c, Rgb want, int tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

// Share of the pixels in an element's rectangle that are near this colour.
double Share(const engine::PixelBuffer& shot, const json& element, Rgb want, int tolerance) {
  const auto& r = element.at("rect");
  const int x0 = r[0].get<int>(), y0 = r[1].get<int>(), w = r[2].get<int>(), h = r[3].get<int>();
  int near = 0, all = 0;
  for (int y = std::max(0, y0); y < std::min(shot.height, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(shot.width, x0 + w); ++x, ++all)
      near += Near(shot.At(x, y), want, tolerance);
  return all ? static_cast<double>(near) / all : 0;
}

// The first shown element whose path starts with `prefix`.
const json* FirstUnder(const json& report, const std::string& prefix) {
  if (!report.contains("screen")) return nullptr;
  for (const auto& e : report["screen"])
    if (e.value("path", "").rfind(prefix, 0) == 0) return &e;
  return nullptr;
}

// Either way to leave the game: the title's QUIT panel or the exit flow's.
bool ExitPanelShown(const json& report) {
  return FirstUnder(report, "GUI_/GUIExit") || FirstUnder(report, "Ca(Clone)/PanelExit");
}

class BattleWindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = integration::MissingWindowTools(true); !missing.empty()) GTEST_SKIP() << missing;
  }

  // Plays the gates in order, then waits for the next level to load and the game to quit.
  void Play(const std::vector<Gate>& gates) {
    json script = integration::GateSteps(gates);
    script.push_back({{"wait_scene", "Classic_2"}, {"timeout", 120}});
    script.push_back({{"quit", true}});
    engine::testing::WriteFile(folder / "script.json", script.dump());
    ASSERT_TRUE(window.Start({"--seconds", integration::Paced(200), "--data-dir", folder / "data", "--assets",
                              integration::RepoAssets(), "--script", folder / "script.json", "--report", Report()}))
        << window.log();
    window.PlayGates(Report(), gates);
    if (HasFatalFailure()) return;
    EXPECT_EQ(window.Finish(60), 0) << window.log();
  }

  std::string Report() const { return folder / "report.json"; }

  // The shown window as a player sees it.
  engine::PixelBuffer Shot(const std::string& name) {
    const std::string png = folder / (name + ".png");
    EXPECT_TRUE(window.Screenshot(png)) << window.log();
    std::string error;
    auto shot = engine::PixelBuffer::LoadFile(png, &error);
    EXPECT_TRUE(shot) << error;
    return shot ? *shot : engine::PixelBuffer{};
  }

  static const json& Element(const json& report, const std::string& path) {
    static const json none = json::object();
    const json* e = integration::ScreenElement(report, path);
    EXPECT_TRUE(e) << path << " is not shown";
    return e ? *e : none;
  }

  // The paused frame, taken with the pause panel up, and the checks of the won one against it.
  void TakePausedFrame() { paused = Shot("paused"); }
  void CheckWinPanel(const json& report) {
    // Won by the booster: the one kill booster is spent, so "don't use any boosters" is missed
    // and the other two missions give the stars.
    EXPECT_EQ(report.value("result", ""), "win");
    EXPECT_EQ(report.value("kills", -1), 1);
    EXPECT_EQ(report.value("stars", -1), 2);
    EXPECT_EQ(report["prefs"].value("BOOSTER_KILL", -1), 0) << "the kill booster was used";
    const engine::PixelBuffer won = Shot("won");
    ASSERT_EQ(won.width, 1280);
    ASSERT_EQ(paused.width, 1280);
    const json& title = Element(report, kWinTitle);
    const json& card = Element(report, kWinCard);
    const json& next = Element(report, kNext);
    ASSERT_FALSE(title.empty() || card.empty() || next.empty());
    EXPECT_EQ(title.value("text", ""), "VICTORY!");
    const Rgb gold{0xFF, 0xC8, 0x3D}, cardBlue{0x1B, 0x22, 0x33}, orange{0xFF, 0x8A, 0x1F};
    EXPECT_GT(Share(won, title, gold, 40), 0.05) << "the gold VICTORY! title is drawn";
    EXPECT_LT(Share(paused, title, gold, 40), 0.005) << "the paused frame has no gold title there";
    EXPECT_GT(Share(won, card, cardBlue, 14), 0.3) << "the card fills its rectangle";
    EXPECT_GT(Share(won, next, orange, 30), 0.4) << "the orange NEXT button";
    EXPECT_LT(Share(paused, next, orange, 30), 0.05);
    // Each mission's mark: a green tick where it was met, a grey cross where it was not.
    const Rgb met{0x2E, 0xCC, 0x71}, missed{0x59, 0x62, 0x7A};
    for (const auto& [mission, wasMet] : {std::pair{"MissionA", true}, {"MissionB", false}, {"MissionC", true}}) {
      const json* mark = FirstUnder(report, std::string(kMissions) + mission + "/Status/");
      ASSERT_TRUE(mark) << mission << " shows no mark";
      EXPECT_GT(Share(won, *mark, wasMet ? met : missed, 12), 0.5) << mission;
      EXPECT_LT(Share(won, *mark, wasMet ? missed : met, 12), 0.05) << mission;
    }
  }

  engine::testing::TempFolder folder;
  integration::WindowSession window{folder.str()};
  engine::PixelBuffer paused;
};

TEST_F(BattleWindowRun, TheKeyboardAloneWinsTheFirstLevelByTheKillBooster) {
  auto press = [this](std::vector<std::string> keys) {
    return [this, keys](const json&) {
      for (const std::string& k : keys) ASSERT_TRUE(window.Key(k)) << window.log();
    };
  };
  // Space presses the focused PLAY: the single player panel opens, and not the exit panel.
  auto noExitPanel = [&](const json& r) {
    EXPECT_FALSE(ExitPanelShown(r)) << "Space also opened an exit panel";
    press({"Return"})(r);
  };
  auto inState = [&](const std::string& state, std::vector<std::string> keys) {
    return [&, state, keys](const json& r) {
      EXPECT_EQ(r.value("flow_state", ""), state);
      press(keys)(r);
    };
  };
  // The day's coins claimed, the daily window closes itself (a Close pressed then could land on
  // the title under it).
  Play({{"GUI_/GUIStart/HomeRewards/Daily/winDaily/day1/btn", false, press({"Return"})},
        {kPlay, false, press({"space"})},
        {kModes, false, noExitPanel},
        {"GUI_/GUISelectMode/Cards/Classic/btnMode", false, press({"Return"})},
        {"GUI_/GUISelect/Grid/Level1", false, press({"Return"})},
        {"canvasTutorial(Clone)/Panel/btnNext", false, press({"Down"})},
        {"canvasTutorial(Clone)/Panel/btnDone", false, press({"Return"})},
        {"GUI_/panelMission/Card/btnStart", false, press({"Return"})},
        // Escape pauses, Escape resumes (the pause button is back), Escape pauses again.
        {kPause, true, inState("running", {"Escape"})},
        {kResume, false, inState("paused", {"Escape"})},
        {kPause, true, inState("running", {"Escape"})},
        {kResume, false,
         [&](const json& r) {
           EXPECT_EQ(r.value("flow_state", ""), "paused");
           TakePausedFrame();
           press({"Up"})(r);
         }},
        {"GUI_/panelPause/Card/JoySide/btnJoyLeft", false, press({"Up"})},
        {kKill, false, press({"Return"})},
        {kNext, false, [&](const json& r) {
           CheckWinPanel(r);
           press({"Return"})(r);
         }}});
}

TEST_F(BattleWindowRun, TheMouseAloneWinsTheFirstLevelByTheKillBooster) {
  // Clicks the centre of the element the gate waited for, where this report shows it.
  auto click = [this](const std::string& path) {
    return [this, path](const json& report) { window.ClickElement(report, path); };
  };
  auto gate = [&](const std::string& path) { return Gate{path, true, click(path)}; };
  Play({gate("GUI_/GUIStart/HomeRewards/Daily/winDaily/day1/btn"),  // the window then closes itself
        gate(kPlay),
        gate(kModes),
        gate("GUI_/GUISelectMode/Cards/Classic/btnMode"),
        gate("GUI_/GUISelect/Grid/Level1"),
        gate("canvasTutorial(Clone)/Panel/btnDone"),
        gate("GUI_/panelMission/Card/btnStart"),
        gate(kPause),
        {kKill, true,
         [&](const json& r) {
           TakePausedFrame();
           click(kKill)(r);
         }},
        {kNext, true, [&](const json& r) {
           CheckWinPanel(r);
           click(kNext)(r);
         }}});
}

}  // namespace
