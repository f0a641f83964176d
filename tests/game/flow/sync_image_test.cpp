// The picture cache and the exit flow.
#include "game/flow/sync_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "../../engine/support/http_server.h"
#include "engine/files/failed_writes.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/render/pixel_buffer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/web/web_request.h"
#include "game/flow/exit_flow.h"
#include "game/state/session.h"
#include "platform_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The bytes of a PNG of this size.
std::string Png(int width, int height, const std::string& scratch) {
  engine::PixelBuffer p;
  p.width = width;
  p.height = height;
  // The cast comes before the multiplication, so the pixel count is worked out in size_t and not
  // in int.
  p.pixels.assign(static_cast<size_t>(width) * height, engine::Color32{200, 40, 40, 255});
  p.SavePng(scratch);
  return engine::testing::ReadFile(scratch);
}

// Runs the picture cache against a local HTTP server. The server counts the hits on each route,
// and that count is how the tests tell a download from a picture read out of the cache.
class SyncImageTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // This record is not part of the fixture, so it is emptied here; the test that expects exactly
    // one error would otherwise depend on the tests run before it.
    engine::ForgetFailedWrites();
    server.Set("/icon.png", {200, Png(4, 3, data / "scratch.png"), false});
    // Short enough for the silent route to give up while Settle is still waiting: its sleeps alone
    // allow about 3 seconds (600 * 5 ms).
    session().syncImageTimeout = 0.5f;
  }
  void TearDown() override {
    // The session is not rebuilt with the fixture, so the short timeout would otherwise carry over
    // into later tests.
    session().syncImageTimeout = 15;
    PlatformTest::TearDown();
  }
  // A fresh world standing for a later run of the game, with an image widget.
  engine::Image* NewRun() {
    // The old world is destroyed before the new one is built. A plain assignment would construct
    // the new world while the old one was still alive.
    world.reset();
    world = std::make_unique<engine::World>();
    return world->CreateGameObject("icon")->AddComponent<engine::Image>();
  }
  // Frames until the service has nothing in flight (a guard against a hang, not a timing check).
  void Settle() {
    // The count must be zero both before and after two extra frames, so a request started by those
    // frames is waited for as well. Reaching the limit does not fail here; the caller's own checks
    // then show it.
    for (int i = 0; i < 600; ++i) {
      Frames(1);
      if (engine::WebRequest::pendingCount() == 0) {
        Frames(2);
        if (engine::WebRequest::pendingCount() == 0) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The returned widget belongs to the world NewRun just made. The next Fetch destroys that world,
  // so finish with one result before asking for another.
  engine::Image* Fetch(const std::string& url) {
    engine::Image* image = NewRun();
    SyncImage::Instance().SetAsyncImage(url, image);
    EXPECT_FALSE(image->enabled()) << "hidden until a picture is set";
    Settle();
    return image;
  }
  engine::testing::HttpServer server;
};

TEST(SyncImageHashTest, HashesUtf16CodeUnitsWithWrapAround) {
  // The expected values follow h = h * 31 + unit, kept to 32 bits. For "hello" that gives 104,
  // 3325, 103183, 3198781 and then 99162322.
  const std::pair<std::string, int32_t> cases[] = {
      {"", 0},
      {"a", 97},
      {"hello", 99162322},
      {"http://example.com/icons/7.png", 1445340761},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80", 548522946},  // a two-unit character counts as two units
  };
  for (const auto& [url, hash] : cases) EXPECT_EQ(SyncImage::Hash(url), hash) << url;
}

TEST_F(SyncImageTest, TheSecondRunLoadsTheCachedFileWithoutDownloading) {
  const std::string url = server.Url("/icon.png");
  engine::Image* first = Fetch(url);
  EXPECT_TRUE(first->enabled());
  ASSERT_TRUE(first->sprite);
  EXPECT_EQ(first->sprite->image()->width, 4);
  EXPECT_EQ(first->sprite->pivot().x, 0);
  // The file name is the hash in decimal, put straight after path(), which already ends in a
  // slash.
  const std::string file = SyncImage::path() + std::to_string(SyncImage::Hash(url));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(log.Contains("downloading new image:" + file));
  engine::Image* second = Fetch(url);
  EXPECT_TRUE(second->enabled());
  // Still 1 after two fetches: the second picture came from the file.
  EXPECT_EQ(server.Hits("/icon.png"), 1);
  EXPECT_TRUE(log.Contains("getting local image:" + file));
}

// A real PNG of 2 x 2 whose header claims 60000 x 60000 pixels (its checksum left wrong: the
// size is refused before anything reads further).
std::string PngClaimingAHugeSize(const std::string& scratch) {
  std::string png = Png(2, 2, scratch);
  // In a PNG the 8-byte signature, the 4-byte chunk length and the name IHDR come first, so the
  // width is at byte 16 and the height at byte 20, both big-endian. 0x0000EA60 is 60000. The
  // explicit length 4 is needed because the literal starts with zero bytes, which would otherwise
  // end the string at once.
  for (size_t at : {16u, 20u}) png.replace(at, 4, std::string("\x00\x00\xea\x60", 4));
  return png;
}

TEST_F(SyncImageTest, ADamagedCachedFileIsFetchedAgain) {
  const std::string url = server.Url("/icon.png");
  Fetch(url);
  const std::string file = SyncImage::CacheFile(url);
  // Read while the file is still good, since the truncated case is cut from it.
  const std::string whole = engine::testing::ReadFile(file);
  const std::pair<std::string, std::string> damages[] = {
      {"garbage", "half a picture"},
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"empty", ""},
      {"a huge size claimed", PngClaimingAHugeSize(data / "scratch2.png")},
  };
  // The first Fetch made one hit and each damaged copy must add exactly one, so the count goes
  // from 2 to 5 over the four cases.
  int hits = 1;
  for (const auto& [name, bytes] : damages) {
    engine::testing::WriteFile(file, bytes);
    engine::Image* image = Fetch(url);
    EXPECT_TRUE(image->enabled()) << name;
    ASSERT_TRUE(image->sprite) << name;
    EXPECT_EQ(image->sprite->image()->width, 4) << name;
    EXPECT_EQ(server.Hits("/icon.png"), ++hits) << name;
    EXPECT_TRUE(
        log.HasLine(engine::LogLevel::Warning, {"the cached " + file + " cannot be read", "downloading it again"}))
        << name;
    // Also sets up the next round, which starts from a good copy again.
    EXPECT_TRUE(engine::PixelBuffer::LoadFile(file).has_value()) << "the copy was replaced: " << name;
  }
}

TEST_F(SyncImageTest, GarbageOrASilentServerLeaveTheWidgetHiddenAndWriteNothing) {
  server.Set("/garbage", {200, "<html>not a picture</html>", false});
  server.Set("/missing", {404, "", false});
  // The last field is true for this route alone; it is the one that has to end by the timeout.
  server.Set("/silent", {200, "", true});
  const std::string icon = Png(4, 3, data / "scratch3.png");
  server.Set("/truncated", {200, icon.substr(0, icon.size() / 2), false});
  server.Set("/huge", {200, PngClaimingAHugeSize(data / "scratch4.png"), false});
  for (const char* route : {"/garbage", "/missing", "/silent", "/truncated", "/huge"}) {
    engine::Image* image = Fetch(server.Url(route));
    EXPECT_FALSE(image->enabled()) << route;
    EXPECT_FALSE(image->sprite) << route;
    EXPECT_FALSE(fs::exists(SyncImage::CacheFile(server.Url(route)))) << route;
  }
}

// A cache that cannot be written (a read-only or full data folder): the pictures are shown all
// the same, one line says so, and nothing half-written is left to be read by a later run.
TEST_F(SyncImageTest, ACacheThatCannotBeWrittenStillShowsThePicturesAndSaysSoOnce) {
  // path() ends in a slash; without it the name can be given to a plain file, which then blocks
  // the making of the folder.
  const std::string cache = SyncImage::path().substr(0, SyncImage::path().size() - 1);
  fs::remove_all(cache);
  engine::testing::WriteFile(cache, "a file where the folder should be");
  const std::string url = server.Url("/icon.png");
  for (int run = 1; run <= 2; ++run) {
    engine::Image* image = Fetch(url);
    EXPECT_TRUE(image->enabled()) << run;
    ASSERT_TRUE(image->sprite) << run;
    EXPECT_EQ(image->sprite->image()->width, 4) << run;
    // The run number doubles as the expected hit count: with no cache, run 1 makes hit 1 and run 2
    // makes hit 2.
    EXPECT_EQ(server.Hits("/icon.png"), run) << "nothing was kept, so it is downloaded again";
  }
  int errors = 0;
  // Each comparison adds 0 or 1. Two runs failed to write, yet only one error may be logged.
  for (const engine::LogLine& line : log.lines()) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log.HasLine(engine::LogLevel::Error,
                          {"the picture cache: cannot make the folder " + cache + "/: a file is in its place"}));
  EXPECT_EQ(engine::testing::ReadFile(cache), "a file where the folder should be");

  // With the blocking file gone, the next Fetch downloads a third time and can store the picture.
  // The Fetch after it reads that copy, so the hits stay at 3.
  fs::remove(cache);
  Fetch(url);
  EXPECT_TRUE(log.HasLine(engine::LogLevel::Info, {"the picture cache: written again after"}));
  EXPECT_EQ(Fetch(url)->sprite->image()->width, 4);
  EXPECT_EQ(server.Hits("/icon.png"), 3) << "kept once the folder can be made";
  for (const auto& e : fs::directory_iterator(cache)) EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
}

TEST_F(SyncImageTest, TwoAddressesWithOneHashKeepTwoFiles) {
  // "Aa" gives 65 * 31 + 97 = 2112 and "BB" gives 66 * 31 + 66 = 2112. The rest of the two
  // addresses is the same, so their whole hashes are equal too.
  server.Set("/Aa", {200, Png(2, 2, data / "a.png"), false});
  server.Set("/BB", {200, Png(5, 5, data / "b.png"), false});
  const std::string a = server.Url("/Aa"), b = server.Url("/BB");
  ASSERT_EQ(SyncImage::Hash(a), SyncImage::Hash(b));
  EXPECT_EQ(Fetch(a)->sprite->image()->width, 2);
  EXPECT_EQ(Fetch(b)->sprite->image()->width, 5);
  EXPECT_NE(SyncImage::CacheFile(a), SyncImage::CacheFile(b));
  EXPECT_EQ(Fetch(a)->sprite->image()->width, 2) << "each address gets its own picture back";
  EXPECT_EQ(Fetch(b)->sprite->image()->width, 5);
  // Four fetches but two downloads, one for each address.
  EXPECT_EQ(server.Hits("/Aa") + server.Hits("/BB"), 2);
}

// ---- back key and exit panel ----

class ExitHost : public PublisherHost {
 public:
  // Holds only the methods that came through Call. The yes/no questions are not recorded, so a
  // test can compare the whole list with the one action it expects.
  std::vector<std::string> calls;
  void Call(const std::string& method, const std::string&, const std::string&) override { calls.push_back(method); }
  bool CallBool(const std::string& method) override { return method == "isSupportExit"; }
  int32_t CallInt(const std::string&) override { return 0; }
  std::string CallString(const std::string&, int32_t) override { return {}; }
};

// Puts the Exit component on an object tagged "Ca" with the panel beneath it, and Back on a
// separate object. A key press reaches Back, and the tests follow it through the panel, the log
// and the session's backNum.
class ExitFlowTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    GameObject* ca = world->CreateGameObject("Ca");
    ca->tag = "Ca";
    panel = Hidden("PanelExit", ca->transform());
    exit = ca->AddComponent<Exit>();  // on the shown root, so it wakes with the scene
    exit->panel = panel;
    world->CreateGameObject("Home")->AddComponent<Back>();
    Frames(1);
  }
  void TearDown() override {
    // Input and the quit request are static and outlive the world, so a quit asked for in one test
    // would still be seen in the next.
    engine::Input::Reset();
    engine::Device::ClearQuitRequest();
    PlatformTest::TearDown();
  }
  // The second BeginFrame ends the tap, so frames run later do not see the same key press again.
  void Press(engine::KeyCode key) {
    engine::Input::BeginFrame();
    engine::Input::TapKey(key);
    Frames(1);
    engine::Input::BeginFrame();
  }
  GameObject* panel = nullptr;
  Exit* exit = nullptr;
};

TEST_F(ExitFlowTest, WithoutTheHostsDialogBackOpensTheAdAndThePanelOnEveryPress) {
  Press(engine::KeyCode::Escape);
  Press(engine::KeyCode::Escape);
  EXPECT_EQ(log.Count("ADManager:OpenAd->adName is exit_game"), 2);
  EXPECT_EQ(log.Count("fanhui"), 2);
  EXPECT_TRUE(panel->activeSelf());
  // Counts the exit requests not yet answered. Space is ignored while it is above 0, and OnNo sets
  // it back to 0, after which Space opens the panel again.
  EXPECT_EQ(session().ui.backNum, 2);
  Press(engine::KeyCode::Space);
  EXPECT_EQ(log.Count("fanhui"), 2) << "space waits while an exit request is pending";
  exit->OnNo();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(session().ui.backNum, 0);
  Press(engine::KeyCode::Space);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(session().ui.backNum, 1);
}

TEST_F(ExitFlowTest, SpacePressesTheFocusedButtonWithoutOpeningThePanel) {
  GameObject* canvas = world->CreateGameObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  GameObject* play = world->CreateGameObject("btnPlay", canvas->transform());
  play->AddComponent<engine::RectTransform>()->sizeDelta = {300, 120};
  play->AddComponent<engine::Image>();
  int presses = 0;
  // The listener holds a reference to a local, so the button must not be pressed once the test
  // body has returned.
  play->AddComponent<engine::Button>()->onClick.AddListener([&] { ++presses; });
  Frames(1);
  Press(engine::KeyCode::Space);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(panel->activeSelf()) << "one press does one thing";
  EXPECT_EQ(session().ui.backNum, 0);
  Press(engine::KeyCode::Escape);
  EXPECT_TRUE(panel->activeSelf()) << "back still opens the exit flow";
  EXPECT_EQ(presses, 1);
  // Answers the request made by Escape; with backNum left at 1, the Space press below would be
  // ignored.
  exit->OnNo();
  // A tap off the button hides the focus: Space presses nothing then, and opens the panel.
  engine::Input::SetPointer({2, 2}, true);
  Frames(1);
  engine::Input::SetPointer({2, 2}, false);
  Frames(1);
  Press(engine::KeyCode::Space);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(panel->activeSelf()) << "Space without a shown focus keeps opening the panel";
}

TEST_F(ExitFlowTest, TheHostsDialogTakesTheBackKeyAndYesQuits) {
  ExitHost host;
  // The global pointer refers to a local object, so it has to be cleared before the test returns.
  // The checks here are all EXPECT, which carry on after a failure, so the last line is still
  // reached.
  AndroidManager::m_curActivity = &host;
  Press(engine::KeyCode::Back);
  EXPECT_EQ(host.calls, std::vector<std::string>{"openExitGame"});
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(session().ui.backNum, 1);
  // Yes does three things: it clears the pending count, tells the host to exit and asks the device
  // to quit.
  exit->OnYes();
  EXPECT_EQ(session().ui.backNum, 0);
  EXPECT_EQ(host.calls.back(), "ApplicationExit");
  EXPECT_TRUE(engine::Device::quitRequested());
  AndroidManager::m_curActivity = nullptr;
}

TEST_F(ExitFlowTest, TheExitPanelOutlivesSceneLoads) {
  EXPECT_TRUE(world->IsPersistent(engine::GameObject::FindWithTag("Ca")));
}

}  // namespace
}  // namespace game
