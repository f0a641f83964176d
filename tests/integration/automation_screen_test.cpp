// Automation that sees what a player sees: the report's screen and camera, script steps that
// wait for texts, clickable elements and scenes, clicks by a button's label, screenshots, and
// the timeline. On the rendering demo scene (its canvas has a title, a button, a slider and a
// joystick).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_app.h"
#include "engine/render/pixel_buffer.h"
#include "run_binary.h"

namespace integration {
namespace {

using engine::testing::ReadFile;
using engine::testing::TempFolder;
using engine::testing::WriteFile;
using json = nlohmann::json;

// Runs the game binary headless with a JSON script and checks what its report, screenshots,
// terminal output and timeline say about the screen. Run writes the script into a temporary
// folder, starts the game and parses the report into the fixture; Element then looks up one screen
// element by its path. Each Run replaces the report, so whatever a test needs from an earlier run
// must be checked before the next. The last test drives a real arena with the autoplay bot and
// needs no script, so it stands outside the fixture.
class ScreenRunTest : public ::testing::Test {
 protected:
  // A run lasts at most 3 seconds of game time unless the script quits earlier. The extra
  // arguments go last, after the fixed ones.
  RunResult Run(const std::string& script, std::vector<std::string> extra = {},
                const std::string& scene = "demo_render") {
    WriteFile(dir / "s.json", script);
    std::vector<std::string> args = {"--headless",   "--assets",  RepoAssets(), "--data-dir",   dir / "data",
                                     "--scene",      scene,       "--script",   dir / "s.json", "--report",
                                     dir / "r.json", "--seconds", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunGame(args);
    // json::parse throws on text that is not JSON, so a run that leaves no valid report fails the
    // test here, before its exit code is looked at.
    report = json::parse(ReadFile(dir / "r.json"));
    return r;
  }
  // The result points into report and dangles after the next Run. A null result means that no
  // element with this path is listed as on the screen, which is how tests check that something is
  // hidden.
  const json* Element(const std::string& path) const {
    for (const json& e : report["screen"])
      if (e["path"] == path) return &e;
    return nullptr;
  }
  TempFolder dir;
  json report;
};

TEST_F(ScreenRunTest, WaitsClicksByLabelAndTheScreenMatchesTheScreenshot) {
  const RunResult r = Run(R"([
    {"wait_scene": "demo_render", "timeout": 1},
    {"wait_text": "Button", "timeout": 2},
    {"wait_clickable": "GUI/Button", "timeout": 2},
    {"click_text": "Button"},
    {"screenshot": "demo"},
    {"at": 1, "report": true},
    {"at": 1, "quit": true}])");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The exit code, the count and the steps' own flags must agree; dumping the step names the one
  // that failed.
  EXPECT_EQ(report["failed_steps"], 0);
  for (const json& step : report["steps"]) EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  EXPECT_EQ(report["time_scale"], 1.0);
  EXPECT_EQ(report["camera"]["position"], json::parse("[0.0, 0.0]"));
  EXPECT_NEAR(report["camera"]["size"][1].get<double>(), 10.0, 1e-6);
  EXPECT_TRUE(report["flow_state"].is_null()) << "no level flow in a demo scene";

  const json* title = Element("GUI/Title");
  const json* button = Element("GUI/Button");
  ASSERT_NE(title, nullptr) << report["screen"].dump();
  ASSERT_NE(button, nullptr) << report["screen"].dump();
  EXPECT_EQ((*title)["kind"], "text");
  EXPECT_EQ((*title)["text"], "Ragbrawl render demo 演示");
  EXPECT_FALSE((*title)["clickable"].get<bool>());
  EXPECT_EQ((*button)["kind"], "button");
  EXPECT_EQ((*button)["text"], "Button") << "a button shows its label's text";
  EXPECT_TRUE((*button)["clickable"].get<bool>());
  EXPECT_EQ((*Element("GUI/Slider"))["kind"], "slider");
  EXPECT_EQ((*Element("GUI/Joystick"))["kind"], "joystick");

  // The picture: the button's pixels are where its rectangle says, and the texts are there.
  std::string error;
  const auto shot = engine::PixelBuffer::LoadFile(dir / "data/screenshots/demo.png", &error);
  ASSERT_TRUE(shot) << error;
  const auto& rect = (*button)["rect"];
  // The rectangle is x, y, width, height in the screenshot's own pixels, so it can index the
  // picture without scaling.
  const int x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  const engine::Color32 blue{0x30, 0x70, 0xD0, 0xFF};
  // Each probe lies three pixels in from the edges, clear of the border itself. With x = 10 and w
  // = 100 the columns run from 10 to 109, and the probes take 13 and 106.
  for (auto [px, py] : {std::pair{x + 3, y + 3}, {x + w - 4, y + 3}, {x + 3, y + h - 4}, {x + w - 4, y + h - 4}}) {
    const engine::Color32 c = shot->At(px, py);
    EXPECT_TRUE(c.r == blue.r && c.g == blue.g && c.b == blue.b)
        << px << "," << py << " is " << int(c.r) << " " << int(c.g) << " " << int(c.b);
  }
  // These probes lie four pixels beyond the last inside pixel on the left, the right and above.
  // With x = 10 and w = 100 they take columns 6 and 113, so a rectangle reported too small fails
  // here.
  for (auto [px, py] : {std::pair{x - 4, y + h / 2}, {x + w + 3, y + h / 2}, {x + w / 2, y - 4}}) {
    const engine::Color32 c = shot->At(px, py);
    EXPECT_FALSE(c.r == blue.r && c.g == blue.g && c.b == blue.b) << px << "," << py << ": outside the rectangle";
  }
  for (const json& e : report["screen"]) {
    if (e["kind"] != "text") continue;
    // Every text element covers bright letter pixels in the picture (the texts are white).
    const auto& t = e["rect"];
    int bright = 0;
    for (int py = t[1].get<int>(); py < t[1].get<int>() + t[3].get<int>(); ++py)
      for (int px = t[0].get<int>(); px < t[0].get<int>() + t[2].get<int>(); ++px) {
        const engine::Color32 c = shot->At(px, py);
        // All three channels must exceed 200. The button's blue has red 48 and green 112, so its
        // background never counts as lettering.
        bright += c.r > 200 && c.g > 200 && c.b > 200;
      }
    EXPECT_GT(bright, 100) << e.dump();
  }
}

// A screenshot asked for in the frame the script quits is still saved (it was not, and the run
// ended with status 0).
TEST_F(ScreenRunTest, AScreenshotJustBeforeTheQuitIsSaved) {
  const RunResult r = Run(R"([{"at": 0.5, "screenshot": "lastword"}, {"quit": true}])");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(report["exit"], "quit");
  std::string error;
  EXPECT_TRUE(engine::PixelBuffer::LoadFile(dir / "data/screenshots/lastword.png", &error)) << error;
}

// The level's pause flow, on the automation demo's pause screen until the battle HUD exists.
TEST_F(ScreenRunTest, WaitsForGoPausesByTheButtonsTextAndResumes) {
  // Each wait holds the script until the screen has caught up, so the clicks need no guessed
  // times. The pause button becoming clickable again is the sign that the panel has gone.
  RunResult r = Run(R"([
    {"wait_text": "GO!", "timeout": 3},
    {"click_text": "Pause"},
    {"wait_clickable": "Screen/panelPause/btnResume", "timeout": 2},
    {"click_text": "Resume"},
    {"wait_clickable": "Screen/btnPause", "timeout": 2},
    {"at": 0.5, "quit": true}])",
                    {"--verbose"}, "demo_automation");  // the probe's lines on the terminal
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const json& step : report["steps"]) EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  EXPECT_NE(r.err.find("ClickProbe: btnPause clicked"), std::string::npos);
  EXPECT_NE(r.err.find("ClickProbe: btnResume clicked"), std::string::npos);
  EXPECT_EQ(Element("Screen/panelPause"), nullptr) << "resumed: the panel is hidden";

  // Paused: the panel blocks the button under it.
  r = Run(R"([{"click_text": "Pause"}, {"at": 0.2, "click_text": "Pause"}, {"at": 0.3, "quit": true}])", {},
          "demo_automation");
  EXPECT_EQ(r.exitCode, app::GameApp::kExitScriptFailed) << r.err;
  // The text is found but covered, which gives a different message from a text that is nowhere on
  // the screen.
  EXPECT_EQ(report["steps"][1]["message"], "\"Pause\" is shown, but nothing showing it can be clicked now");
  // Nothing resumes the game in this run, so the final report still shows the panel open over the
  // pause button.
  ASSERT_NE(Element("Screen/btnPause"), nullptr);
  EXPECT_FALSE((*Element("Screen/btnPause"))["clickable"].get<bool>()) << "behind the pause panel";
  EXPECT_TRUE((*Element("Screen/panelPause/btnResume"))["clickable"].get<bool>());
}

TEST_F(ScreenRunTest, AWaitThatTimesOutFailsTheRunAndHoldsTheStepsAfterIt) {
  // The wait begins at 0.5 s and gives up at about 1.5 s. The scene step has no time of its own
  // and runs then, which leaves the new scene loaded well before the quit at 2.5 s.
  const RunResult r = Run(R"([
    {"at": 0.5, "wait_text": "GO!", "timeout": 1},
    {"scene": "demo_automation"},
    {"at": 2.5, "quit": true}])");
  EXPECT_EQ(r.exitCode, app::GameApp::kExitScriptFailed) << r.err;
  // Only the wait counts as failed. The script carries on to its quit, yet the run still exits
  // with the script-failed status.
  EXPECT_EQ(report["failed_steps"], 1);
  const json& wait = report["steps"][0];
  EXPECT_FALSE(wait["ok"].get<bool>());
  EXPECT_EQ(wait["message"], "timed out after 1 s");
  // The slash binds tighter than the plus, so the script's full path is built first and then
  // joined into the message.
  EXPECT_NE(r.err.find("script step at 0.5 s (step 0 of " + dir / "s.json" +
                       ": wait_text \"GO!\") failed: timed out after 1 s"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(report["scene"], "demo_automation") << "the step after the wait ran once it ended";
  EXPECT_EQ(report["exit"], "quit");
}

TEST_F(ScreenRunTest, AClickOnATextNobodyShowsFails) {
  const RunResult r = Run(R"([{"click_text": "Play"}, {"at": 0.2, "quit": true}])");
  EXPECT_EQ(r.exitCode, app::GameApp::kExitScriptFailed) << r.err;
  EXPECT_EQ(report["steps"][0]["message"], "nothing on the screen shows \"Play\"");
}

TEST_F(ScreenRunTest, TheTimelineHasALinePerSecondAndPerSceneLoad) {
  // The script has no quit, so the run goes on to the 3-second limit and the timeline covers all
  // of it.
  const RunResult r = Run(R"([{"at": 1.5, "scene": "demo_automation"}])", {"--timeline", dir / "tl.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<json> lines;
  std::istringstream in(ReadFile(dir / "tl.jsonl"));
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  std::vector<std::string> events;
  for (const json& l : lines) events.push_back(l["event"].get<std::string>() + " " + l["scene"].get<std::string>());
  // The order follows the clock: load at 0, second 1, load at 1.5, seconds 2 and 3. The load at
  // 1.5 s does not shift the whole-second lines.
  EXPECT_EQ(events, (std::vector<std::string>{"scene demo_render", "second demo_render", "scene demo_automation",
                                              "second demo_automation", "second demo_automation"}));
  // The comparison above does not stop the test when it fails, so the count is asserted before
  // lines are read by index.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1]["t"], 1.0);
  EXPECT_EQ(lines[3]["t"], 2.0);
  EXPECT_EQ(lines[4]["t"], 3.0) << "the last frame reaches --seconds";
  EXPECT_EQ(lines[1]["time_scale"], 1.0);
  EXPECT_TRUE(lines[1]["camera"].is_object());
  // The field must be an array even in this demo scene; whether it holds anyone is left to the
  // arena test below.
  EXPECT_TRUE(lines[1]["fighters"].is_array());
}

TEST(TimelineRunTest, FightersOfARealArenaAreOnIt) {
  TempFolder dir;
  // The limit of 2.05 s lies past the first whole second, so the file holds the scene line and
  // then at least one second line.
  const RunResult r =
      RunGame({"--headless", "--assets", RepoAssets(), "--data-dir", dir / "data", "--scene", "TestArena", "--seconds",
               "2.05", "--autoplay", "--seed", "3", "--timeline", dir / "tl.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream in(ReadFile(dir / "tl.jsonl"));
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // The first line belongs to the scene load; the second is the reading taken after a second of
  // play, when the fighters are expected to be there.
  const json line = json::parse(second);
  EXPECT_EQ(line["event"], "second");
  ASSERT_FALSE(line["fighters"].empty()) << second;
  bool player = false;
  for (const json& f : line["fighters"]) {
    player |= f["tag"] == "Player";
    EXPECT_EQ(f["position"].size(), 2u);
    EXPECT_GE(f["damage"].get<int>(), 0);
  }
  EXPECT_TRUE(player) << second;
}

}  // namespace
}  // namespace integration
