// The level flow's state as the report and the timeline show it, through a real level under the
// bot: opening, countdown, running, then won or lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

TEST(FlowStateRun, TheTimelineFollowsALevelFromItsOpeningToItsEnd) {
  engine::testing::TempFolder folder;
  const auto r = integration::RunGame({"--headless", "--assets", integration::RepoAssets(), "--data-dir",
                                       folder / "data", "--scene", "Classic_1", "--autoplay", "--seconds", "30",
                                       "--timeline", folder / "timeline.jsonl", "--report", folder / "report.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> states;  // each state once, in the order it first appeared
  std::istringstream lines(engine::testing::ReadFile(folder / "timeline.jsonl"));
  for (std::string line; std::getline(lines, line);) {
    const auto entry = nlohmann::json::parse(line);
    const std::string state = entry.value("flow_state", "");
    if (!state.empty() && std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
  }
  ASSERT_GE(states.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 3),
            (std::vector<std::string>{"opening", "countdown", "running"}));
  EXPECT_TRUE(states.back() == "won" || states.back() == "lost") << states.back();
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(folder / "report.json"));
  EXPECT_EQ(report.value("flow_state", ""), states.back()) << "the report ends where the timeline does";
}

TEST(FlowStateRun, AScriptWaitsForGoPausesAndResumesARealLevel) {
  engine::testing::TempFolder folder;
  const std::string script = folder / "pause.json";
  // A first run: the tutorial, then the mission panel, then the countdown. The pause button is
  // an icon, so it is clicked by its path; the pause panel's button by its text.
  engine::testing::WriteFile(script, R"([
    {"wait_text": "DONE", "timeout": 5}, {"click_text": "DONE"},
    {"wait_clickable": "GUI_/panelMission/Card/btnStart", "timeout": 5}, {"click_text": "START"},
    {"wait_text": "GO!", "timeout": 10},
    {"wait_clickable": "GUI_/Canvas/btnPause", "timeout": 5}, {"click": "GUI_/Canvas/btnPause"},
    {"wait_text": "RESUME", "timeout": 5}, {"click_text": "RESUME"},
    {"quit": true}])");
  const auto r = integration::RunGame({"--headless", "--assets", integration::RepoAssets(), "--data-dir",
                                       folder / "data", "--scene", "Classic_1", "--script", script, "--seconds", "30",
                                       "--report", folder / "report.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(folder / "report.json"));
  for (const auto& step : report.at("steps")) EXPECT_TRUE(step.value("ok", false)) << step.dump();
  EXPECT_EQ(report.value("exit", ""), "quit");
  EXPECT_EQ(report.value("flow_state", ""), "running") << "resumed";
}

}  // namespace
