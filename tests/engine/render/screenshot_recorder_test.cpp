// ScreenshotRecorder: the folder under the data folder, one PNG per 0.5 s of game time named
// after the frame count, real pixels in it, and folders that cannot be made.
#include "engine/render/screenshot_recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/files/data_folder.h"
#include "engine/files/failed_writes.h"
#include "engine/render/render_fixture.h"
#include "engine/support/temp_folder.h"

using namespace rendertest;

namespace {

// Gives each test a data folder of its own and a camera with a half green background, the colour
// later looked for in the saved picture. Tests add a recorder with Make and then advance the
// world, since shots depend on game time.
class Recorder : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Failed writes are remembered outside the fixture. Without this, a failure in an earlier test
    // could count as part of the same run and keep an expected error line from appearing.
    ForgetFailedWrites();
    SetDataFolder(data.str());
    MakeCamera(5, {}, {0, 0.5f, 0, 1});
  }
  // The data folder setting outlives the fixture, while the temporary folder does not, so the
  // setting must not go on naming it.
  void TearDown() override { SetDataFolder(""); }
  ScreenshotRecorder* Make(bool snap, const std::string& folder = "ScreenshotFolder") {
    GameObject* go = world.CreateGameObject("recorder");
    // While the scope is open the new component does not wake, so snap and folder have their
    // values before any of its handlers run.
    World::ConstructionScope scope(world);
    auto* r = go->AddComponent<ScreenshotRecorder>();
    r->snap = snap;
    r->folder = folder;
    return r;
  }
  engine::testing::TempFolder data;
};

TEST_F(Recorder, SavesAFrameEveryHalfSecondOfGameTimeNamedByFrameCount) {
  ScreenshotRecorder* r = Make(true);
  world.Frame(1.f / 60);  // Start: the folder exists
  EXPECT_TRUE(std::filesystem::is_directory(data / "ScreenshotFolder"));
  // With the frame before, about 1.22 s have passed: the marks at 0.5 s and 1 s are crossed, the
  // one at 1.5 s is not. At 60 frames a second these are frames 30 and 60.
  world.RunFor(1.2f);
  EXPECT_EQ(r->shotsTaken(), 2);
  const std::vector<std::string> expected = {"0030 shot.png", "0060 shot.png"};
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(data / "ScreenshotFolder"))
    names.push_back(e.path().filename());
  // A directory is listed in no particular order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(r->lastShot(), (data.path() / "ScreenshotFolder" / "0060 shot.png").string());
  auto png = PixelBuffer::LoadFile(r->lastShot());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 320);
  // The camera's green of 0.5 becomes 128 in a byte, so the file holds what was drawn and not an
  // empty picture.
  EXPECT_TRUE(Near(png->At(100, 100), {0, 128, 0, 255})) << png->At(100, 100);
  EXPECT_EQ(RenderSystem::Of(world).framesDrawn(), 2);  // headless: only those frames
}

TEST_F(Recorder, KeepsOnlyTheLastShotsInItsFolderEarlierVisitsIncluded) {
  namespace fs = std::filesystem;
  fs::create_directories(data / "ScreenshotFolder");
  // Two shots of an earlier visit, the older first, and a file that is not a shot.
  for (const char* name : {"0007 shot.png", "0001 shot.png", "notes.txt"})
    std::ofstream(data.path() / "ScreenshotFolder" / name) << "x";
  // Both files were written moments apart, so their times are set by hand. 0007 becomes the older
  // one in spite of its higher number.
  fs::last_write_time(data.path() / "ScreenshotFolder" / "0007 shot.png",
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  fs::last_write_time(data.path() / "ScreenshotFolder" / "0001 shot.png",
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  ScreenshotRecorder* r = Make(true);
  r->keep = 3;
  world.Frame(1.f / 60);
  std::vector<std::string> names;
  auto list = [&] {
    names.clear();
    for (const auto& e : fs::directory_iterator(data / "ScreenshotFolder")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
  };
  list();
  EXPECT_EQ(names, (std::vector<std::string>{"0001 shot.png", "0007 shot.png", "notes.txt"})) << "within the limit";
  // Shots fall at 0.5, 1 and 1.5 s. With the two from before that makes five, and keep is 3, so
  // two have to go. The text file does not count towards the limit.
  world.RunFor(1.6f);
  EXPECT_EQ(r->shotsTaken(), 3);
  list();
  EXPECT_EQ(names, (std::vector<std::string>{"0030 shot.png", "0060 shot.png", "0090 shot.png", "notes.txt"}))
      << "the oldest go first, the earlier visit's before this one's; other files stay";
}

TEST_F(Recorder, NothingIsSavedWhileSnapIsOffOrTimeStands) {
  // The folder, here a nested one, is made even though snap is off.
  ScreenshotRecorder* r = Make(false, "shots/dev");
  world.RunFor(1);
  EXPECT_TRUE(std::filesystem::is_directory(data / "shots/dev"));
  EXPECT_EQ(r->shotsTaken(), 0);
  r->snap = true;
  // At scale 0 the frames go on but game time does not, so no shot falls due although snap is now
  // on.
  Time::SetTimeScale(0);
  world.RunFor(2);
  EXPECT_EQ(r->shotsTaken(), 0);
  Time::SetTimeScale(0.5f);  // slow motion: one second of real time is half a second of game time
  // 1.01 s at half speed is 0.505 s of game time, a little past one interval, so rounding cannot
  // leave the shot just short.
  world.RunFor(1.01f);
  EXPECT_EQ(r->shotsTaken(), 1);
  // The time scale is global, so it goes back to normal before the test ends.
  Time::SetTimeScale(1);
  EXPECT_EQ(RenderSystem::Of(world).screenshotsSaved(), 1);
}

TEST_F(Recorder, AFolderThatCannotBeMadeIsReportedAndNothingBreaks) {
  // A plain file already has the name the recorder needs, so the folder cannot be created.
  engine::testing::WriteFile(data / "blocked", "a file, not a folder");
  Debug::Capture log;
  ScreenshotRecorder* r = Make(true, "blocked");
  world.RunFor(1);
  EXPECT_TRUE(log.HasLine(LogLevel::Error, {"screenshots", "blocked"}));
  EXPECT_EQ(r->shotsTaken(), 0);
}

// A folder that stops taking files (read-only, full): one line for the run of failures, and
// a line again once a shot is saved.
TEST_F(Recorder, ShotsThatCannotBeSavedAreToldOnceUntilOneIs) {
  ScreenshotRecorder* r = Make(true);
  world.Frame(1.f / 60);
  const std::string folder = data / "ScreenshotFolder";
  // The folder was made during the first frame and is still empty, which remove requires. Putting
  // a file in its place afterwards makes the saving of shots fail, not the making of the folder.
  std::filesystem::remove(folder);
  engine::testing::WriteFile(folder, "in the way of every shot");
  Debug::Capture log;
  // Counts afresh from the log on each call, so the same helper can be used before and after the
  // folder is repaired.
  auto errors = [&log] {
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [](const LogLine& l) { return l.level == LogLevel::Error; });
  };
  world.RunFor(2);
  // Shots are counted when taken, even if the file could not be written: four in 2 s.
  EXPECT_EQ(r->shotsTaken(), 4);
  EXPECT_EQ(errors(), 1) << "one line, not one per shot";
  EXPECT_TRUE(
      log.HasLine(LogLevel::Error, {"screenshots: cannot save " + folder + "/0030 shot.png", "Not a directory"}));
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  // One more interval gives one shot that can be saved. It ends the run of failures, and the
  // message reports the four lost above.
  world.RunFor(0.5f);
  EXPECT_TRUE(PixelBuffer::LoadFile(r->lastShot())) << r->lastShot();
  EXPECT_TRUE(log.HasLine(LogLevel::Info, {"screenshots: written again after 4 failed write(s)"}));
  // The folder now holds a saved shot, and plain remove refuses a folder that is not empty.
  std::filesystem::remove_all(folder);
  engine::testing::WriteFile(folder, "in the way again");
  world.RunFor(0.5f);
  EXPECT_EQ(errors(), 2) << "a new failure after a saved shot is told again";
}

}  // namespace
