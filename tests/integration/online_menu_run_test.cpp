// The player's way into online play, headless: 2 PLAYERS → ONLINE → JOIN, an address typed,
// CONNECT with nobody there, the message, Escape back step by step; the address is remembered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "free_port.h"
#include "run_binary.h"

namespace integration {
namespace {

// Writes a JSON script of clicks, typing and waits, runs the game on it once, then judges the run
// by its exit code and JSON report. One address string ties the steps together: it is typed,
// awaited in the field and in the error, and looked up in the saved prefs.
TEST(OnlineMenuRun, AJoinWithNobodyThereSaysSoAndEscapeGoesBackStepByStep) {
  engine::testing::TempFolder run;
  const std::string at = "127.0.0.1:" + std::to_string(FreePort());
  // Waits stand between the clicks so that each screen is up before the next input. The 20 second
  // limit on the error outlasts the 10 seconds it names.
  const nlohmann::json steps = nlohmann::json::array({
      {{"at", 2.5}, {"click_text", "Close"}},  // the first run's daily reward
      {{"wait_clickable", "GUI_/GUIStart/btnMultiplayer"}, {"timeout", 20}},
      {{"click_text", "2 PLAYERS"}},
      {{"wait_text", "ONLINE"}, {"timeout", 10}},
      {{"click_text", "ONLINE"}},
      {{"wait_text", "HOST"}, {"timeout", 10}},
      {{"click_text", "JOIN"}},
      {{"wait_text", "CONNECT"}, {"timeout", 10}},
      {{"type", at}},
      {{"wait_text", at + "|"}, {"timeout", 10}},
      {{"click_text", "CONNECT"}},
      {{"wait_text", "No answer from " + at + " within 10 seconds"}, {"timeout", 20}},
      {{"key", "Escape"}},
      {{"wait_text", "HOST"}, {"timeout", 10}},
      {{"key", "Escape"}},
      {{"wait_text", "STICKS"}, {"timeout", 10}},
      {{"report", true}},
      {{"quit", true}},
  });
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the game starts.
  std::ofstream(run / "script.json") << steps.dump();
  // The steps' timeouts add up to 100 seconds, within the 120 allowed here.
  const RunResult r = RunGame({"--headless", "--script", run / "script.json", "--data-dir", run / "data", "--report",
                               run / "report.json", "--seconds", "120"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto report = nlohmann::json::parse(engine::testing::ReadFile(run / "report.json"));
  EXPECT_EQ(report["failed_steps"], 0) << report["steps"].dump(1);
  EXPECT_EQ(report["prefs"]["ONLINE_LAST_JOIN"], at) << "the address is remembered";
  // One element whose path starts with OnlineMenu is enough to fail the check below.
  bool onlineScreenShown = false;
  for (const auto& e : report["screen"])
    if (e["path"].get<std::string>().starts_with("OnlineMenu")) onlineScreenShown = true;
  EXPECT_FALSE(onlineScreenShown) << "Escape closed the online screens";
}

}  // namespace
}  // namespace integration
