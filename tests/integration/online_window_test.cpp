// Two games in real windows, each on a screen of its own under Xvfb, play one online round on
// 127.0.0.1 by real key events (xdotool, through the server's input as a player's keyboard):
// the host holds Right, the joiner Left, the fighters meet and fight, and both windows end the
// round with the same winner on the same frame and the same world.
//
// The scripts only wait and report (no input): once the battle shows "YOU", then once the
// round is over ("ENTER: REMATCH   ESC: MENU"), and then quit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "free_port.h"
#include "online_round_end.h"
#include "run_binary.h"
#include "window_session.h"

namespace {

using nlohmann::json;

// A replay names an axis slot's value when it changes ("a SLOT BITS"): whether it ever set
// this one to this value.
bool ReplaySets(const std::string& replayPath, int slot, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  char line[32];
  std::snprintf(line, sizeof line, "\na %d %08x\n", slot, bits);
  return engine::testing::ReadFile(replayPath).find(line) != std::string::npos;
}

struct Side {
  const char* name;
  const char* key;  // held from the battle's start
  std::vector<std::string> args;
};

TEST(OnlineWindowRun, TwoWindowsPlayARoundByRealKeysToTheSameEnd) {
  if (const std::string missing = integration::MissingWindowTools(); !missing.empty()) GTEST_SKIP() << missing;
  engine::testing::TempFolder run;
  const std::string at = "127.0.0.1:" + std::to_string(integration::FreePort());
  const json steps = {
      {{"wait_text", "YOU"}, {"timeout", 60}},
      {{"report", true}},
      {{"wait_text", "ENTER: REMATCH   ESC: MENU"}, {"timeout", 90}},
      {{"report", true}},
      {{"quit", true}},
  };
  engine::testing::WriteFile(run / "steps.json", steps.dump());
  Side sides[] = {{"host", "Right", {"--host", at, "--seed", "11"}}, {"join", "Left", {"--join", at}}};
  std::vector<std::unique_ptr<integration::WindowSession>> windows;
  for (Side& s : sides) {
    const std::string name = s.name;
    s.args.insert(s.args.end(), {"--script", run / "steps.json", "--data-dir", run / (name + "-data"), "--report",
                                 run / (name + ".json"), "--seconds", "150"});
    windows.push_back(std::make_unique<integration::WindowSession>(run / name));
    std::filesystem::create_directories(run / name);
    ASSERT_TRUE(windows.back()->Start(s.args)) << windows.back()->log();
  }
  // The battle is on in both windows: each player holds a key towards the other.
  for (size_t i = 0; i < 2; ++i) {
    const auto shown = windows[i]->WaitForReport(run / (std::string(sides[i].name) + ".json"), 1, 60);
    ASSERT_TRUE(shown) << sides[i].name << " never reached the battle\n" << windows[i]->log();
    windows[i]->KeepShot(std::string(sides[i].name) + "-battle");
  }
  for (size_t i = 0; i < 2; ++i)
    ASSERT_TRUE(windows[i]->Xdotool(std::string("keydown ") + sides[i].key)) << windows[i]->log();
  json ends[2];
  for (size_t i = 0; i < 2; ++i) {
    const auto over = windows[i]->WaitForReport(run / (std::string(sides[i].name) + ".json"), 2, 90);
    ASSERT_TRUE(over) << sides[i].name << " never ended the round\n" << windows[i]->log();
    ends[i] = (*over)["net"];
    windows[i]->KeepShot(std::string(sides[i].name) + "-end");
  }
  for (size_t i = 0; i < 2; ++i) {
    windows[i]->Xdotool(std::string("keyup ") + sides[i].key);
    EXPECT_EQ(windows[i]->Finish(30), 0) << windows[i]->log();
  }
  const json& h = ends[0];
  const json& j = ends[1];
  integration::ExpectOneRoundEnd(h, j);
  EXPECT_GT(h["hashes_compared"].get<int>(), 0);
  // The keys steered both battles: the host's Right is player one's stick full right
  // (Horizontal, slot 0), the joiner's Left player two's full left (Horizontal2, slot 2).
  for (const json* side : {&h, &j}) {
    const std::string replay = (*side)["replay"].get<std::string>();
    EXPECT_TRUE(ReplaySets(replay, 0, 1)) << (*side)["role"] << "'s battle";
    EXPECT_TRUE(ReplaySets(replay, 2, -1)) << (*side)["role"] << "'s battle";
  }
}

}  // namespace
