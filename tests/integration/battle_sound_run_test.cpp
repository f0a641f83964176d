// A player's first battle as the timeline hears it: from the title into Classic 1 on a fresh
// data folder, the countdown clip, then a track through the fight (held while paused), and
// silence once the battle is won.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

using nlohmann::json;

// The entry of `object` in a line's "audio", or null.
json Heard(const json& line, const std::string& object) {
  for (const json& source : line.at("audio"))
    if (source.value("object", "") == object) return source;
  return nullptr;
}

TEST(BattleSoundRun, TheTimelineHearsTheCountdownTheMusicThePauseAndTheEnd) {
  engine::testing::TempFolder folder;
  // The battle is live from about 9 s of real time: the pause comes a second into the fight and
  // holds two, so whole timeline seconds fall on each side of it; the bot fights the rest, and
  // the run goes on well past the end of the battle.
  engine::testing::WriteFile(folder / "script.json", R"([
    {"wait_clickable": "GUI_/GUIStart/HomeRewards/Daily/winDaily/day1/btn", "timeout": 5}, {"click_text": "CLAIM"},
    {"wait_clickable": "GUI_/GUIStart/btnPlay", "timeout": 5}, {"click_text": "PLAY"},
    {"wait_clickable": "GUI_/GUIContinue/Box/btnModes", "timeout": 5}, {"click_text": "CAMPAIGN"},
    {"wait_clickable": "GUI_/GUISelectMode/Cards/Classic/btnMode", "timeout": 5},
    {"click": "GUI_/GUISelectMode/Cards/Classic/btnMode"},
    {"wait_clickable": "GUI_/GUISelect/Grid/Level1", "timeout": 5}, {"click": "GUI_/GUISelect/Grid/Level1"},
    {"wait_scene": "Classic_1", "timeout": 10},
    {"wait_text": "DONE", "timeout": 5}, {"click_text": "DONE"},
    {"wait_clickable": "GUI_/panelMission/Card/btnStart", "timeout": 5}, {"click_text": "START"},
    {"wait_clickable": "GUI_/Canvas/btnPause", "timeout": 10}, {"at": 10, "click": "GUI_/Canvas/btnPause"},
    {"wait_text": "RESUME", "timeout": 5}, {"at": 12, "click_text": "RESUME"},
    {"wait_clickable": "GUI_/panelEndgame/Card/Normal/btnNext", "timeout": 90},
    {"at": 60, "quit": true}])");
  const integration::RunResult r =
      integration::RunGame({"--headless", "--autoplay", "--seed", "1", "--assets", integration::RepoAssets(),
                            "--data-dir", folder / "data", "--script", folder / "script.json", "--timeline",
                            folder / "timeline.jsonl", "--report", folder / "report.json", "--seconds", "150"});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  std::vector<json> battle;  // the lines of Classic_1, in order
  bool menuMusic = false;
  std::istringstream lines(engine::testing::ReadFile(folder / "timeline.jsonl"));
  for (std::string text; std::getline(lines, text);) {
    json line = json::parse(text);
    if (line.value("scene", "") == "Menu") menuMusic = menuMusic || !Heard(line, "MusicBg").is_null();
    if (line.value("scene", "") == "Classic_1" && line.value("event", "") == "second") battle.push_back(line);
  }
  EXPECT_TRUE(menuMusic) << "the title plays its music";
  ASSERT_FALSE(battle.empty());

  // In order: the countdown clip, the music playing, paused, playing again, then stopped.
  std::vector<std::string> heard;
  int countdownLines = 0;
  for (const json& line : battle) {
    const std::string state = line.value("flow_state", "");
    const json countdown = Heard(line, "MusicCountTime"), music = Heard(line, "MusicBg");
    std::string now = "silence";
    if (!countdown.is_null()) {
      EXPECT_EQ(countdown.value("clip", ""), "countdown.wav");
      EXPECT_EQ(state, "countdown") << line.dump();
      now = "countdown";
      ++countdownLines;
    }
    if (!music.is_null()) {
      EXPECT_TRUE(music.value("loop", false)) << line.dump();
      EXPECT_FALSE(music.value("muted", true)) << "a fresh data folder has the music on";
      EXPECT_GT(music.value("volume", 0.0), 0.0);
      EXPECT_EQ(music.value("clip", "").rfind("music_", 0), 0u) << line.dump();
      now = music.value("paused", false) ? "paused" : "music";
      EXPECT_EQ(state, now == "paused" ? "paused" : state) << line.dump();
    }
    // The clip (3.45 s) ends a little before "GO!" has shown its second.
    if (state == "countdown" && now == "silence") now = "countdown";
    if (state == "running") {
      EXPECT_EQ(now, "music") << "music through the fight: " << line.dump();
    }
    if (state == "paused") {
      EXPECT_EQ(now, "paused") << line.dump();
    }
    if (heard.empty() || heard.back() != now) heard.push_back(now);
  }
  // "won" lines come before the end panel while the win banner shows; the music stops with it.
  EXPECT_GE(countdownLines, 2) << "the countdown clip is heard";
  ASSERT_GE(heard.size(), 5u);
  const std::vector<std::string> expected = {"countdown", "music", "paused", "music", "silence"};
  std::vector<std::string> fromCountdown(std::find(heard.begin(), heard.end(), "countdown"), heard.end());
  EXPECT_EQ(fromCountdown, expected) << testing::PrintToString(heard);
  EXPECT_EQ(battle.back().value("flow_state", ""), "won");

  const json report = json::parse(engine::testing::ReadFile(folder / "report.json"));
  EXPECT_EQ(report.value("failed_steps", -1), 0) << report.at("steps").dump(1);
  EXPECT_TRUE(Heard(report, "MusicBg").is_null()) << "nothing plays at the end: " << report.at("audio").dump();
}

}  // namespace
