// Leaderboards: the internet check, sign-in and score reports, and the local game services.
#include "game/flow/leaderboards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "../../engine/support/http_server.h"
#include "engine/files/atomic_file.h"
#include "engine/files/failed_writes.h"
#include "engine/web/web_request.h"
#include "game/flow/game_services.h"
#include "game/state/pref_keys.h"
#include "platform_fixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// Game services that record what was asked and answer as told, on a later call of Deliver.
class FakeServices : public GameServices {
 public:
  // Read when the queued sign-in is delivered, not when it is requested, so a test must set it
  // before UntilChecked.
  bool signInSucceeds = true;
  bool signedIn = false;
  int signIns = 0, screens = 0;
  // Pairs of board and score, stored as soon as a report is made and before its callback is
  // delivered.
  std::vector<std::pair<std::string, int64_t>> reports;
  std::vector<std::function<void()>> pending;

  bool authenticated() const override { return signedIn; }
  void Authenticate(Done done) override {
    ++signIns;
    // The signed-in flag changes only here, at delivery, so between the request and Deliver the
    // caller still sees authenticated() as false.
    pending.push_back([this, done] {
      signedIn = signInSucceeds;
      done(signInSucceeds);
    });
  }
  void ReportScore(int64_t score, const std::string& board, Done done) override {
    reports.emplace_back(board, score);
    pending.push_back([done] {
      if (done) done(true);
    });
  }
  void ShowLeaderboardUI() override { ++screens; }
  void SetBoardTitle(const std::string&, const std::string&) override {}
  void Deliver() {
    // The queue is moved out first because a callback may queue more work, as a finished sign-in
    // that reports scores does. Appending to the vector being walked would invalidate the loop, so
    // new entries wait for the next Deliver.
    auto now = std::move(pending);
    pending.clear();
    for (auto& fn : now) fn();
  }
};

// Runs each component against a fake service and a local HTTP server. Stored prefs of 17 stars and
// 42 kills are the scores the reports must carry.
class LeaderboardTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    engine::ForgetFailedWrites();
    GameServices::Use(&services);
    server.Set("/online", {200, "ok", false});
    PlayerPrefs::SetInt(keys::TotalStar, 17);
    PlayerPrefs::SetInt(keys::BestKill, 42);
  }
  void TearDown() override {
    // The registered pointer refers to a member of this fixture, so it has to be withdrawn before
    // the fixture is destroyed.
    GameServices::Use(nullptr);
    TheLocalGameServices().Reset();
    PlatformTest::TearDown();
  }
  // Frames until the internet check has answered (a guard against a hang, not a timing check).
  void UntilChecked() {
    Frames(1);  // the first frame starts the check
    // At most 400 waits of 5 ms, about 2 seconds of sleeping, before the test goes on and its own
    // expectations fail.
    for (int i = 0; i < 400 && engine::WebRequest::pendingCount() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Frames(1);
    }
    Frames(2);
    // The first call answers the sign-in, whose callback files the score reports; the second
    // answers those reports.
    services.Deliver();
    services.Deliver();
  }
  template <class T>
  T* Make(const std::string& address) {
    // The address and board names are filled in after AddComponent, so they must be in place
    // before the first frame starts the check.
    auto* c = world->CreateGameObject("Leaderboards")->AddComponent<T>();
    c->checkAddress = address;
    // The two classes name their board fields differently. The branch not taken is discarded for
    // each T, so it need not compile.
    if constexpr (std::is_same_v<T, LeaderboardGG>) {
      c->starBoard = "board.stars";
      c->killBoard = "board.kills";
    } else {
      c->LEADERBOARD_STARS = "board.stars";
      c->LEADERBOARD_HS = "board.kills";
    }
    return c;
  }
  using Reports = std::vector<std::pair<std::string, int64_t>>;
  engine::testing::HttpServer server;
  FakeServices services;
};

TEST_F(LeaderboardTest, GGReportsOnlyWhileSignedIn) {
  LeaderboardGG* gg = Make<LeaderboardGG>(server.Url("/offline"));
  UntilChecked();
  EXPECT_EQ(services.signIns, 0) << "offline at start: no sign-in";
  gg->OnAddStar(5);
  services.Deliver();
  EXPECT_TRUE(services.reports.empty());
  EXPECT_FALSE(log.Contains("Update Score Success"));
  EXPECT_FALSE(log.Contains("Update Score Fail"));
}

TEST_F(LeaderboardTest, GGSignsInWhenOnlineThenReportsBothAndShowReportsWithoutAScreen) {
  LeaderboardGG* gg = Make<LeaderboardGG>(server.Url("/online"));
  UntilChecked();
  EXPECT_TRUE(log.Contains("Log in LBBBBBBBBBBBBB"));
  EXPECT_TRUE(log.Contains("Login Sucess"));
  // Equality also fixes the order, stars before kills, and rules out any extra report.
  EXPECT_EQ(services.reports, (Reports{{"board.stars", 17}, {"board.kills", 42}}));
  EXPECT_EQ(log.Count("Update Score Success"), 2);
  gg->OnShowLeaderBoard();
  // Two reports from the sign-in plus two from this call make four.
  EXPECT_EQ(services.reports.size(), 4u);
  EXPECT_EQ(services.screens, 0);
}

TEST_F(LeaderboardTest, GGFailedSignInReportsNothing) {
  services.signInSucceeds = false;
  Make<LeaderboardGG>(server.Url("/online"));
  UntilChecked();
  EXPECT_TRUE(log.Contains("Login failed"));
  EXPECT_TRUE(services.reports.empty());
}

TEST_F(LeaderboardTest, ControllerReportsAfterAFailedSignInAndOpensTheScreen) {
  services.signInSucceeds = false;
  LeaderboardController* c = Make<LeaderboardController>(server.Url("/online"));
  EXPECT_EQ(LeaderboardController::Instance(), c);
  UntilChecked();
  EXPECT_EQ(services.signIns, 1);
  // Here the scores go out although the sign-in was refused, unlike LeaderboardGG, which reports
  // nothing in that case.
  EXPECT_EQ(services.reports, (Reports{{"board.stars", 17}, {"board.kills", 42}}));
  c->showLeaderBoardsUI();
  EXPECT_EQ(services.screens, 1);
  EXPECT_EQ(services.reports.size(), 4u);
}

TEST_F(LeaderboardTest, AnInternetCheckThatNeverAnswersEndsOffline) {
  server.Set("/silent", {200, "", true});
  // online starts as true so that the final false can only have come from the callback.
  bool answered = false, online = true;
  auto* c = world->CreateGameObject("probe")->AddComponent<LeaderboardGG>();
  c->StartCoroutine(CheckInternetConnection(
      server.Url("/silent"), [&](bool ok) { answered = true, online = ok; }, 0.3f));
  // Allows at least 15 seconds of sleeping for a 0.3 second limit, so a slow machine does not fail
  // the test.
  for (int i = 0; i < 3000 && !answered; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frames(1);
  }
  EXPECT_TRUE(answered);
  EXPECT_FALSE(online);
}

TEST_F(LeaderboardTest, LocalServicesKeepTheBestScoresInTheDataFolderAndNeedASignIn) {
  GameServices::Use(nullptr);
  LocalGameServices& local = TheLocalGameServices();
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };
  // Reported before any sign-in, which gives the leading false in the results below.
  local.ReportScore(10, "board.stars", record);
  Frames(2);
  local.Authenticate(nullptr);
  Frames(2);
  ASSERT_TRUE(local.authenticated());
  local.ReportScore(10, "board.stars", record);
  local.ReportScore(4, "board.stars", record);  // lower: the best stays
  local.ReportScore(7, "board.kills", record);
  Frames(2);
  // The score of 4 gets true as well: a report that does not beat the best still succeeds, it just
  // changes nothing.
  EXPECT_EQ(results, (std::vector<bool>{false, true, true, true}));
  // One line per board, name and score split by a tab. Kills come first although stars were
  // reported first, so the file follows board name, not report order.
  EXPECT_EQ(engine::testing::ReadFile(data / LocalGameServices::kFile), "board.kills\t7\nboard.stars\t10\n");
  engine::testing::WriteFile(data / LocalGameServices::kFile, "board.kills\t7\ngarbage\nboard.stars\t10\n");
  // The bad middle line is skipped and logged by its number, while the entries on both sides of it
  // are still read.
  EXPECT_EQ(local.Load().size(), 2u);
  EXPECT_TRUE(log.HasLine(engine::LogLevel::Error, {LocalGameServices::kFile, "line 2"}));
  local.SetBoardTitle("board.stars", "Stars");
  local.ShowLeaderboardUI();
  ASSERT_TRUE(local.screen());
  EXPECT_TRUE(local.screen()->activeSelf());
  auto* rows = local.screen()->transform()->Find("Rows")->gameObject()->GetComponent<engine::Text>();
  EXPECT_NE(rows->text.find("Stars:   10"), std::string::npos) << rows->text;
  // 12 beats the stored 10, and the text object fetched earlier must change without the screen
  // being opened again.
  local.ReportScore(12, "board.stars", nullptr);
  Frames(2);
  EXPECT_NE(rows->text.find("Stars:   12"), std::string::npos) << "a report landing while shown: " << rows->text;
  EXPECT_TRUE(Click("LeaderboardScreen/btnClose"));
  EXPECT_FALSE(local.screen()->activeSelf());
}

// A data folder that takes no file (read-only, full): the scores saved before stay, each report
// says it failed, and the log says so once until a save works.
TEST_F(LeaderboardTest, LocalServicesThatCannotSaveKeepTheFileAndSaySoOnce) {
  GameServices::Use(nullptr);
  LocalGameServices& local = TheLocalGameServices();
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };
  local.Authenticate(nullptr);
  // Sent in the same frame as the sign-in, with no Frames between them, and still accepted: the
  // first result is true.
  local.ReportScore(10, "board.stars", record);
  Frames(2);
  const std::string file = data / LocalGameServices::kFile;
  // A directory standing where the temporary file would go makes it impossible to open that file
  // for writing, while the real score file stays readable.
  std::filesystem::create_directory(engine::AtomicTempPath(file));  // every save fails alike
  local.ReportScore(12, "board.stars", record);
  local.ReportScore(15, "board.stars", record);
  Frames(2);
  EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(engine::testing::ReadFile(file), "board.stars\t10\n");
  int errors = 0;
  // Each comparison adds 1 for an error line and 0 for any other.
  for (const engine::LogLine& line : log.lines()) errors += line.level == engine::LogLevel::Error;
  // Two saves failed but only the first may log an error.
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(
      log.HasLine(engine::LogLevel::Error, {"the leaderboards: ", file, "the best scores saved before are kept"}));
  std::filesystem::remove(engine::AtomicTempPath(file));
  // 16 is above the saved 10 and both refused scores, so it must be written whichever of them is
  // held as the best.
  local.ReportScore(16, "board.stars", record);
  Frames(2);
  EXPECT_EQ(results.back(), true);
  EXPECT_EQ(engine::testing::ReadFile(file), "board.stars\t16\n");
  // The count of 2 stands for the refused reports of 12 and 15.
  EXPECT_TRUE(log.HasLine(engine::LogLevel::Info, {"the leaderboards: written again after 2 failed write(s)"}));
}

}  // namespace
}  // namespace game
