// Replays of real battles: a scripted battle recorded and played back gives the same report,
// bit for bit; damaged files, other formats and other builds are refused with one line; a
// planted change is found at the first checkpoint after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "run_binary.h"

namespace integration {
namespace {

// The fields a playback legitimately reports differently: the script is not run again (its
// inputs come from the replay), and the replay field says which side it was.
const char* const kDiffering[] = {"steps", "failed_steps", "replay"};

nlohmann::json ReadReport(const std::string& path) {
  nlohmann::json report = nlohmann::json::parse(engine::testing::ReadFile(path), nullptr, false);
  return report.is_discarded() ? nlohmann::json::object() : report;
}

std::string WithoutDiffering(nlohmann::json report) {
  for (const char* field : kDiffering) report.erase(field);
  return report.dump(1);
}

// Signs a hand-edited replay the way the game does (FNV-1a of everything before the last line).
std::string Resign(std::string text) {
  const size_t check = text.rfind("check ");
  text.resize(check);
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char line[40];
  std::snprintf(line, sizeof line, "check %016" PRIx64 "\n", h);
  return text + line;
}

// The files in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class ReplayRun : public ::testing::Test {
 protected:
  // A scripted battle on the test arena: the script steers, taps a key and the bot fights.
  void SetUp() override {
    engine::testing::WriteFile(run / "script.json", R"([
      {"at": 0.5, "axis": "Horizontal", "value": 1},
      {"at": 2.0, "key": "Space"},
      {"at": 3.0, "axis": "Horizontal", "value": -1},
      {"at": 5.5, "axis": "Horizontal", "value": 0}])");
    recorded = RunGame({"--headless", "--scene", "TestArena", "--autoplay", "--seed", "11", "--seconds", "8",
                        "--script", run / "script.json", "--data-dir", run / "data", "--assets", RepoAssets(),
                        "--report", run / "recorded.json", "--record", run / "battle.rbr"});
    replayText = engine::testing::ReadFile(run / "battle.rbr");
  }

  RunResult Play(const std::string& file, const std::string& report) {
    return RunGame({"--headless", "--replay", file, "--data-dir", run / "other-data", "--assets", RepoAssets(),
                    "--report", report});
  }

  // Plays a replay that must be refused: exit 2, one line naming the problem, no report.
  std::string Refused(const std::string& text) {
    engine::testing::WriteFile(run / "bad.rbr", text);
    const RunResult r = Play(run / "bad.rbr", run / "bad.json");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    std::string line;
    for (size_t start = 0; start < r.err.size();) {
      const size_t end = r.err.find('\n', start);
      const std::string l = r.err.substr(start, end - start);
      if (l.find("replay") != std::string::npos) line = l;
      start = end == std::string::npos ? r.err.size() : end + 1;
    }
    return line;
  }

  engine::testing::TempFolder run;
  RunResult recorded;
  std::string replayText;
};

TEST_F(ReplayRun, PlaybackEndsWithTheSameReport) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  const RunResult played = Play(run / "battle.rbr", run / "played.json");
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const nlohmann::json a = ReadReport(run / "recorded.json"), b = ReadReport(run / "played.json");
  ASSERT_FALSE(a["damage"].empty()) << "the fighters met";
  EXPECT_EQ(WithoutDiffering(a), WithoutDiffering(b));
  EXPECT_EQ(b["replay"]["mode"], "play");
  EXPECT_EQ(b["replay"]["played"], a["frames"]);
  EXPECT_GT(b["replay"]["checkpoints_matched"].get<int>(), 5);
  EXPECT_TRUE(b["replay"]["diverged_at_frame"].is_null());
  // The player's data folder is never touched by a playback.
  EXPECT_FALSE(std::filesystem::exists(run / "other-data/prefs.json"));
}

TEST_F(ReplayRun, RecordingIsCompact) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  // 480 frames of steady input: a few lines each time something changed, counted runs between.
  EXPECT_LT(replayText.size(), 2000u) << replayText;
  EXPECT_NE(replayText.find("\nx Horizontal 3f800000\n"), std::string::npos) << "the script's axis is kept";
  EXPECT_NE(replayText.find("\nend 480 seconds\n"), std::string::npos);
}

TEST_F(ReplayRun, UnplayableFilesAreRefusedWithOneLine) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"cut short", replayText.substr(0, replayText.size() / 2), "damaged: it ends early"},
      {"a changed byte", Replace(replayText, "x Horizontal 3f800000", "x Horizontal 3f800001"),
       "damaged: the checksum does not match"},
      {"an older format", Replace(replayText, "ragbrawl-replay 2", "ragbrawl-replay 1"),
       "format version 1, this game reads version 2 only"},
      {"a newer format", Resign(Replace(replayText, "ragbrawl-replay 2", "ragbrawl-replay 3")), "format version 3"},
      {"another build", Resign(Replace(replayText, "build ", "build 0000")), "made by another build"},
      {"no replay at all", "{\"scene\": \"TestArena\"}\n", "not a replay file"},
      {"frames missing", Resign(Replace(replayText, "\n= 29\n", "\n= 28\n")), "it says 480 frames but holds 479"},
      {"an unknown record", Resign(Replace(replayText, "\n= 29\n", "\nq 1\n")), "unreadable \"q 1\""},
      {"a bad preference", Resign(Replace(replayText, "ads simulated\n", "ads simulated\npref i COIN lots\n")),
       "bad preference line"},
      {"a battle past its end", Resign(Replace(replayText, "ads simulated\n", "ads simulated\nbattle 481 TestArena\n")),
       "its battle starts at frame 481 of 480"},
      {"an endless count", Resign(Replace(replayText, "\n= 29\n", "\n= 99999999999\n")), "more frames than a day"},
      {"an unknown computer", Resign(Replace(replayText, "ads simulated\n", "ads simulated\nversus-cpu fair\n")),
       "bad versus-cpu level \"fair\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = Refused(c.text);
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_NE(line.find("bad.rbr"), std::string::npos) << "names the file: " << line;
  }
  const RunResult missing = Play(run / "none.rbr", run / "none.json");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;
  const RunResult withRecord = RunGame({"--headless", "--replay", run / "battle.rbr", "--record", run / "again.rbr",
                                        "--data-dir", run / "other-data", "--assets", RepoAssets()});
  EXPECT_EQ(withRecord.exitCode, 2);
  EXPECT_NE(withRecord.err.find("cannot be combined with --record"), std::string::npos) << withRecord.err;
}

TEST_F(ReplayRun, APlaybacksScriptCannotSteerTheRecordedBattle) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  // The recording's own script again: its steering would change the battle, so each of those
  // steps fails and the world stays the recorded one.
  const RunResult played =
      RunGame({"--headless", "--replay", run / "battle.rbr", "--script", run / "script.json", "--data-dir",
               run / "other-data", "--assets", RepoAssets(), "--report", run / "viewer.json"});
  EXPECT_EQ(played.exitCode, 3) << played.err;
  EXPECT_NE(played.err.find("only presses keys and the playback controls"), std::string::npos) << played.err;
  nlohmann::json report = ReadReport(run / "viewer.json");
  EXPECT_EQ(report["failed_steps"], 3) << "the three axis steps; the key press is the viewer's own";
  EXPECT_TRUE(report["replay"]["diverged_at_frame"].is_null()) << report["replay"];
  nlohmann::json recordedReport = ReadReport(run / "recorded.json");
  for (nlohmann::json* r : {&report, &recordedReport}) r->erase("errors"), r->erase("log");  // the refusals
  EXPECT_EQ(WithoutDiffering(report), WithoutDiffering(recordedReport));
}

TEST_F(ReplayRun, DivergenceIsFoundAtTheFirstDifferingCheckpoint) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  // A planted change: from frame 180 on (the script's second push) every frame is 1/30 s long.
  const std::string planted = Resign(Replace(replayText, "x Horizontal bf800000", "t 3d088889"));
  engine::testing::WriteFile(run / "planted.rbr", planted);
  const RunResult played = Play(run / "planted.rbr", run / "planted.json");
  EXPECT_EQ(played.exitCode, 4) << played.err;
  const nlohmann::json report = ReadReport(run / "planted.json");
  // Checkpoints come after frames 59, 119, 179, 239...: the change made at frame 180 shows at 239.
  EXPECT_EQ(report["replay"]["diverged_at_frame"], 239) << report["replay"];
  EXPECT_EQ(report["replay"]["checkpoints_matched"], 3);
  EXPECT_NE(played.err.find("world first differs from the recording at frame 239"), std::string::npos) << played.err;
}

// The end panel keeps the battle just won under the name in its field (the suggestion, or what
// the player typed, made a plain file name); the kept file plays to the same win, and the whole
// run plays back alike too (the keys typed into the field press nothing there either).
TEST(ReplaySaveRun, TheEndPanelSavesTheBattleAndItPlaysToTheSameWin) {
  const struct {
    const char* name;
    const char* typing;  // script steps between opening the field and saving
    const char* file;
  } cases[] = {
      {"the suggested name", "", "Classic_1 1"},
      {"a typed name", R"({"at": 8.7, "click": "GUI_/panelEndgame/Card/Replay/Name"},
                          {"at": 8.75, "type": "../Best"}, {"type": " "}, {"key": "Space"},
                          {"at": 8.8, "type": "duels!"}, {"at": 8.9, "key": "Backspace"},)",
       "Best duel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TempFolder run;
    std::filesystem::create_directories(run / "data");
    engine::testing::WriteFile(run / "data/prefs.json", R"({"floats": {"GAMESPEED": 0.6},
      "ints": {"COIN": 100, "BOOSTER_KILL": 1, "Classic1": 4, "Classicunlocked": 1, "FirstTimePlayGame": 1,
               "NEVERSHOWAGAIN": 1}, "strings": {}, "version": 1})");
    engine::testing::WriteFile(run / "win.json", std::string(R"([
      {"at": 1.0, "click": "GUI_/panelMission/Card/btnStart"},
      {"at": 5.6, "click": "GUI_/Canvas/btnPause"},
      {"at": 6.0, "click": "GUI_/panelPause/Card/Boosters/SlotKill/AKill_BT"},)") +
                                                     c.typing + R"(
      {"at": 9.0, "click": "GUI_/panelEndgame/Card/Replay/btnSave"},
      {"at": 9.5, "quit": true}])");
    const RunResult won = RunGame({"--headless", "--assets", RepoAssets(), "--scene", "Classic_1", "--seed", "4",
                                   "--data-dir", run / "data", "--script", run / "win.json", "--seconds", "20",
                                   "--report", run / "won.json", "--record", run / "whole.rbr"});
    ASSERT_EQ(won.exitCode, 0) << won.err;
    const nlohmann::json a = ReadReport(run / "won.json");
    ASSERT_EQ(a["result"], "win");
    EXPECT_EQ(Names(run / "data/replays"), (std::vector<std::string>{std::string(c.file) + ".rbr", "last.rbr"}));
    const std::string saved = run / ("data/replays/" + std::string(c.file) + ".rbr");
    const RunResult played = RunGame({"--headless", "--assets", RepoAssets(), "--replay", saved, "--data-dir",
                                      run / "other", "--report", run / "played.json"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json b = ReadReport(run / "played.json");
    EXPECT_EQ(b["result"], "win");
    EXPECT_EQ(b["kills"], a["kills"]);
    EXPECT_EQ(b["coins"], a["coins"]);
    EXPECT_TRUE(b["replay"]["diverged_at_frame"].is_null()) << b["replay"];
    EXPECT_EQ(b["exit"], "saved");
    // It shows the fight: from its countdown (after the mission panel's START at 1 s) to 2 s
    // after the win, not the panel's seconds up to the save at 9 s.
    const std::string text = engine::testing::ReadFile(saved);
    const size_t battle = text.find("\nbattle "), end = text.find("\nend ");
    ASSERT_TRUE(battle != std::string::npos && end != std::string::npos);
    const int from = std::stoi(text.substr(battle + 8)), to = std::stoi(text.substr(end + 5));
    EXPECT_GE(from, 60) << "the mission panel is not shown";
    EXPECT_LT(to, 9 * 60 - 20) << "it ends before the panel's last seconds";
    EXPECT_GT(to, 6 * 60 + 2 * 60) << "2 s after a win that comes after 6 s";
    EXPECT_EQ(b["flow_state"], "won");
    const RunResult whole = RunGame({"--headless", "--assets", RepoAssets(), "--replay", run / "whole.rbr",
                                     "--data-dir", run / "other", "--report", run / "whole.json"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(WithoutDiffering(ReadReport(run / "whole.json")), WithoutDiffering(a));
  }
}

// The data folder keeps the last battle only: a run from the menu through two battles leaves the
// second one in last.rbr, marked where it began, and it plays to the run's own end; a run that
// stays in the menu leaves the file alone.
TEST(ReplayLastBattleRun, TheSecondBattleReplacesTheFirstAndPlaysAlike) {
  engine::testing::TempFolder run;
  engine::testing::WriteFile(run / "two.json", R"([
    {"at": 0.5, "scene": "TestArena"},
    {"at": 1.0, "axis": "Horizontal", "value": 1},
    {"at": 2.5, "scene": "Menu"},
    {"at": 3.5, "scene": "TestArena"},
    {"at": 4.0, "axis": "Horizontal", "value": -1},
    {"at": 4.5, "key": "Space"},
    {"at": 7.0, "quit": true}])");
  const RunResult two =
      RunGame({"--headless", "--autoplay", "--seed", "5", "--assets", RepoAssets(), "--data-dir", run / "data",
               "--script", run / "two.json", "--report", run / "two-report.json", "--record", run / "whole.rbr"});
  ASSERT_EQ(two.exitCode, 0) << two.err;
  const std::string last = run / "data/replays/last.rbr";
  const std::string kept = engine::testing::ReadFile(last);
  const size_t at = kept.find("\nbattle ");
  ASSERT_NE(at, std::string::npos) << kept.substr(0, 400);
  const int battleFrom = std::stoi(kept.substr(at + 8));
  // The second load was asked for at 3.5 s: the first battle's start (0.5 s) is long replaced.
  EXPECT_GT(battleFrom, 200);
  EXPECT_LT(battleFrom, 220);
  EXPECT_EQ(engine::testing::ReadFile(run / "whole.rbr").find("\nbattle "), std::string::npos)
      << "--record keeps the whole run";

  const RunResult played = RunGame({"--headless", "--replay", last, "--data-dir", run / "other", "--assets",
                                    RepoAssets(), "--report", run / "played.json"});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const nlohmann::json a = ReadReport(run / "two-report.json"), b = ReadReport(run / "played.json");
  ASSERT_EQ(a["scene"], "TestArena");
  EXPECT_EQ(WithoutDiffering(a), WithoutDiffering(b));
  EXPECT_EQ(b["replay"]["battle_from_frame"], battleFrom);
  EXPECT_NE(kept.find("\nbattle " + std::to_string(battleFrom) + " TestArena\n"), std::string::npos);
  EXPECT_TRUE(b["replay"]["diverged_at_frame"].is_null()) << b["replay"];

  engine::testing::WriteFile(run / "menu.json", R"([{"at": 1.0, "quit": true}])");
  const RunResult menuOnly = RunGame({"--headless", "--assets", RepoAssets(), "--data-dir", run / "data", "--script",
                                      run / "menu.json", "--record", run / "menu.rbr"});
  ASSERT_EQ(menuOnly.exitCode, 0) << menuOnly.err;
  EXPECT_EQ(engine::testing::ReadFile(last), kept) << "no battle, nothing replaced";
}

// The two-player end panel keeps its battle by a typed name just as the campaign's does.
TEST(ReplaySaveRun, TheTwoPlayerEndPanelSavesTheDuel) {
  engine::testing::TempFolder run;
  // Both sticks charge and swerve until one fighter falls (a little before 14 s), then the
  // winner's panel takes a name.
  std::string steps = "[";
  for (int round = 0; round < 4; ++round) {
    const double at = 4.5 + round * 2.5;
    const std::string a = std::to_string(at), swerve = std::to_string(at + 1.6), back = std::to_string(at + 2.0);
    const char* v = round % 2 ? "0.7" : "-0.7";
    const char* v2 = round % 2 ? "-0.7" : "0.7";
    steps += R"({"at": )" + a + R"(, "axis": "Horizontal", "value": 1}, {"at": )" + a +
             R"(, "axis": "Horizontal2", "value": -1}, {"at": )" + swerve + R"(, "axis": "Vertical", "value": )" + v +
             R"(}, {"at": )" + swerve + R"(, "axis": "Vertical2", "value": )" + v2 + R"(}, {"at": )" + back +
             R"(, "axis": "Vertical", "value": 0}, {"at": )" + back + R"(, "axis": "Vertical2", "value": 0}, )";
  }
  steps += R"({"wait_text": "AGAIN", "timeout": 30},
    {"click": "GUI_TwoPlayer/SoloModeEndgame/Card/Replay/Name"}, {"type": "Rematch"}, {"wait_text": "Rematch|"},
    {"click": "GUI_TwoPlayer/SoloModeEndgame/Card/Replay/btnSave"}, {"wait_text": "SAVED"}, {"quit": true}])";
  engine::testing::WriteFile(run / "duel.json", steps);
  const RunResult fought =
      RunGame({"--headless", "--assets", RepoAssets(), "--scene", "2 Player", "--data-dir", run / "data", "--script",
               run / "duel.json", "--seconds", "40", "--report", run / "fought.json", "--record", run / "whole.rbr"});
  ASSERT_EQ(fought.exitCode, 0) << fought.err;
  const nlohmann::json a = ReadReport(run / "fought.json");
  ASSERT_FALSE(a["result"].is_null()) << "someone won";
  ASSERT_EQ(Names(run / "data/replays"), (std::vector<std::string>{"Rematch.rbr", "last.rbr"}));
  const RunResult played =
      RunGame({"--headless", "--assets", RepoAssets(), "--replay", run / "data/replays/Rematch.rbr", "--data-dir",
               run / "other", "--report", run / "played.json"});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const nlohmann::json b = ReadReport(run / "played.json");
  EXPECT_EQ(b["result"], a["result"]);
  EXPECT_EQ(b["exit"], "saved");
  EXPECT_TRUE(b["replay"]["diverged_at_frame"].is_null()) << b["replay"];
}

// A duel against the computer (--versus-cpu) keeps who steered player 1: played back, the same
// duel to the same winner (EASY's newcomer bot draws from the run's seed too).
class ReplayVersusCpuRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayVersusCpuRun, ADuelAgainstTheComputerPlaysAsRecorded) {
  engine::testing::TempFolder run;
  const std::string level = GetParam();
  const RunResult rec = RunGame({"--headless", "--scene", "2 Player", "--autoplay", "--versus-cpu", level, "--seed",
                                 "4", "--seconds", "300", "--data-dir", run / "data", "--assets", RepoAssets(),
                                 "--report", run / "recorded.json", "--record", run / "duel.rbr"});
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  const RunResult play = RunGame({"--headless", "--replay", run / "duel.rbr", "--data-dir", run / "other-data",
                                  "--assets", RepoAssets(), "--report", run / "played.json"});
  ASSERT_EQ(play.exitCode, 0) << play.err;
  const auto recorded = nlohmann::json::parse(engine::testing::ReadFile(run / "recorded.json"));
  const auto played = nlohmann::json::parse(engine::testing::ReadFile(run / "played.json"));
  EXPECT_EQ(played["duel"]["cpu"], level);
  ASSERT_TRUE(recorded["duel"]["winner"].is_number()) << "the duel ran to its end";
  EXPECT_EQ(played["duel"]["winner"], recorded["duel"]["winner"]);
  EXPECT_EQ(played["frames"], recorded["frames"]);
  EXPECT_TRUE(played["replay"]["diverged_at_frame"].is_null());
}

INSTANTIATE_TEST_SUITE_P(ByLevel, ReplayVersusCpuRun, ::testing::Values("hard", "easy"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace integration
