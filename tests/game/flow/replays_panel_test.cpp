// The menu's replays list: the last battle first, then the saved ones newest first, six a page;
// each row names the replay, its level and length, or why it cannot play (and then cannot be
// started); a row asks for its own file. A saved row deletes its file after a "Delete?" YES;
// NO and the back key keep it; the last battle has no DELETE.
#include "game/flow/replays_panel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/automation/replay.h"
#include "engine/files/data_folder.h"
#include "engine/support/temp_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_navigation.h"
#include "game/flow/replay_host.h"
#include "menu_fixture.h"

namespace game {
namespace {

using namespace engine;

// Fills a temporary replays folder, opens the menu's list and compares rows, play requests and the
// files left on disk. Save writes a well-formed recording through ReplayRecorder, while Write puts
// down any text, which is how the damaged files are made. Both go through one counter that sets
// the files' times, so the order of the calls in a test fixes the order of the rows. The files
// must be there before the list is opened. Pressing a row starts nothing here: it leaves a path
// that SavedReplays::TakePlayRequest hands over.
class ReplaysPanelTest : public testing::MenuTest {
 protected:
  // Points the game's data folder at this test's own folder, so the list can show only what the
  // test has written.
  void SetUp() override {
    MenuTest::SetUp();
    SetDataFolder(data.str());
    std::filesystem::create_directories(data / "replays");
  }
  void TearDown() override {
    // The folder setting outlives the test, while data goes away with the fixture, so the setting
    // must stop naming it first.
    SetDataFolder("");
    MenuTest::TearDown();
  }
  // A replay this build plays: `frames` frames of 1/60 s in `scene`, the battle from `from`.
  void Save(const std::string& name, const std::string& scene, int frames, int from = 0, std::string battle = "") {
    // The list shows the battle's part only, so the length is (frames - from) / 60 seconds.
    // `battle` names the level for a run that began in another scene.
    ReplayRecorder r;
    ReplayHeader h;
    // The header carries this build's own identity, so that a row's verdict depends on the rest of
    // the file.
    h.build = ReplayBuildIdentity();
    h.scene = scene;
    r.Begin(game::SavedReplays::Format(), h);
    for (int i = 0; i < frames; ++i) {
      r.CaptureFrame(1 / 60.f, 0);
      r.EndFrame(0);
    }
    Write(name, r.Text("quit", from, battle));
  }
  // Each file a second newer than the one before: the list sorts by that.
  void Write(const std::string& name, const std::string& text) {
    engine::testing::WriteFile(Path(name), text);
    // Set after writing, since writing would renew the time. Without the added seconds, files made
    // within one clock tick could sort either way.
    std::filesystem::last_write_time(Path(name),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(saved_++));
  }
  std::string Path(const std::string& name) { return data / ("replays/" + name + ".rbr"); }
  std::string Caption(int row, const char* part) {
    Text* t = On<Text>("GUI_/GUIReplays/Box/Row" + std::to_string(row) + "/" + part);
    // A row that is not there gives a text no caption has, so the comparison fails with a message
    // and no null pointer is followed.
    return t ? t->text : "(missing)";
  }
  bool Playable(int row) {
    Button* b = On<Button>("GUI_/GUIReplays/Box/Row" + std::to_string(row));
    // False also for a missing row, so the tests check the captions next to it.
    return b && b->interactable;
  }
  std::string RowPart(int row, const std::string& part) {
    return "GUI_/GUIReplays/Box/Row" + std::to_string(row) + "/" + part;
  }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data / "replays")) names.push_back(e.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  engine::testing::TempFolder data;
  // Seconds added to the next file's time; it goes up with each file, so later files are newer.
  int saved_ = 0;
};

TEST_F(ReplaysPanelTest, ListsTheLastBattleFirstSixAPageWithLevelAndLength) {
  // Written first and therefore the oldest, yet it must head the list. Its length is (900 - 300) /
  // 60 = 10 s.
  Save("last", "", 900, 300, "Classic_3");  // a run from the menu: its battle is the last 10 s
  // Each length tells its file apart: "duel 6" has 60 * 66 frames, which is 66 s and shows as
  // 1:06.
  for (int i = 1; i <= 6; ++i) Save("duel " + std::to_string(i), "TestArena", 60 * (60 + i));
  // The newest of the saved files, so it comes right after the last battle. It breaks off after
  // the build line.
  Write("torn", "ragbrawl-replay 2\nbuild x\n");
  SecondLaunch();
  OpenMenu();
  Click("GUI_/GUIStart/btnReplays");
  ASSERT_TRUE(Shown("GUI_/GUIReplays"));
  const struct {
    const char* name;
    const char* info;
    bool playable;
  } page1[] = {{"LAST BATTLE", "Classic 3 \u00b7 0:10", true}, {"torn", "damaged", false},
               {"duel 6", "TestArena \u00b7 1:06", true},      {"duel 5", "TestArena \u00b7 1:05", true},
               {"duel 4", "TestArena \u00b7 1:04", true},      {"duel 3", "TestArena \u00b7 1:03", true}};
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Caption(row, "Text"), page1[row].name);
    EXPECT_EQ(Caption(row, "Info"), page1[row].info);
    EXPECT_EQ(Playable(row), page1[row].playable);
  }
  ASSERT_TRUE(Shown("GUI_/GUIReplays/Box/Pager"));
  EXPECT_EQ(On<Text>("GUI_/GUIReplays/Box/Pager/Page")->text, "Page 1 of 2");
  Click("GUI_/GUIReplays/Box/Row2");
  EXPECT_EQ(SavedReplays::TakePlayRequest(), Path("duel 6"));
  std::string why;
  // Calls the click function directly because the press is expected to fail.
  EXPECT_FALSE(ClickObjectAtPath("GUI_/GUIReplays/Box/Row1", &why)) << "the damaged one cannot start";
  // Taking a request also clears it: the one for "duel 6" is gone, and the refused press has left
  // none.
  EXPECT_FALSE(SavedReplays::TakePlayRequest());

  Click("GUI_/GUIReplays/Box/Pager/btnNext");
  EXPECT_EQ(Caption(0, "Text"), "duel 2");
  EXPECT_EQ(Caption(1, "Text"), "duel 1");
  // Eight files fill six rows and then two, so the remaining rows of the second page must be
  // hidden.
  EXPECT_FALSE(Shown("GUI_/GUIReplays/Box/Row2"));
  EXPECT_EQ(On<Text>("GUI_/GUIReplays/Box/Pager/Page")->text, "Page 2 of 2");
  Click("GUI_/GUIReplays/Box/Row1");
  EXPECT_EQ(SavedReplays::TakePlayRequest(), Path("duel 1")) << "a row of page 2 plays page 2's file";
}

// Files made to hurt the list: each row says why it cannot play, the screen stays up and DELETE
// removes the file.
TEST_F(ReplaysPanelTest, HostileFilesAreListedAsUnplayableAndCanBeDeleted) {
  // Ends a body with a check line hashed over its bytes. The faults below have to be found in the
  // content itself; with a wrong check line each file could be turned down for that alone.
  auto signedText = [](std::string body) {
    uint64_t hash = 1469598103934665603ull;
    // The bytes are taken as unsigned, or values above 127 would be sign-extended and change the
    // upper bits. The product is meant to wrap at 64 bits.
    for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ull;
    char check[40];
    std::snprintf(check, sizeof check, "check %016llx\n", static_cast<unsigned long long>(hash));
    return body + check;
  };
  const std::string head = "ragbrawl-replay 2\nbuild " + ReplayBuildIdentity() + "\nseed 1\nscene ";
  Write("negative", signedText(head + "TestArena\nframes\nt 3c888889\n.\n= -5\nend -4 quit\n"));
  Write("long name", signedText(head + std::string(50000, 'A') + "\nframes\n.\nend 1 quit\n"));
  Write("elsewhere", signedText(head + "Nowhere_9\nframes\n.\nend 1 quit\n"));
  // One frame and 5183999 repeats make 5184000 frames. At 60 a second that is 86400 s, or 1440
  // minutes, and such a length is still playable.
  Write("a day", signedText(head + "TestArena\nframes\nt 3c888889\n.\n= 5183999\nend 5184000 quit\n"));
  // Opening a pipe that has no writer would block, so the list has to pass over it and not try to
  // read it.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);  // not listed at all
  engine::testing::WriteFile(Path("huge"), "ragbrawl-replay 2\n");
  // One byte over the limit, the smallest size that must be refused.
  std::filesystem::resize_file(Path("huge"), kMaxReplayBytes + 1);
  // These two did not go through Write, so their times are set here. "huge" comes last and so
  // takes row 0.
  for (const char* name : {"pipe", "huge"})
    std::filesystem::last_write_time(Path(name),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(saved_++));
  SecondLaunch();
  OpenMenu();
  world->RunFor(1.f);
  Click("GUI_/GUIStart/btnReplays");
  ASSERT_TRUE(Shown("GUI_/GUIReplays"));
  const struct {
    const char* name;
    const char* info;
    bool playable;
  } rows[] = {{"huge", "unreadable", false},
              {"a day", "TestArena \u00b7 1440:00", true},
              {"elsewhere", "unknown level", false},
              {"long name", "damaged", false},
              {"negative", "damaged", false}};
  // Six entries are in the folder and five rows are shown; the pipe would have stood second.
  EXPECT_FALSE(Shown("GUI_/GUIReplays/Box/Row5"));
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(rows[row].name);
    EXPECT_EQ(Caption(row, "Text"), rows[row].name);
    EXPECT_EQ(Caption(row, "Info"), rows[row].info);
    EXPECT_EQ(Playable(row), rows[row].playable);
  }
  Click(RowPart(4, "btnDelete"));
  Click(RowPart(4, "Confirm/btnYes"));
  EXPECT_FALSE(std::filesystem::exists(Path("negative")));
  // A file mended in place is read again.
  Save("long name", "TestArena", 60);
  // Closing and reopening makes the list read the folder again. The rewritten file now has the
  // newest time, so it moves from row 3 to the top.
  Tap(KeyCode::Escape);
  Click("GUI_/GUIStart/btnReplays");
  EXPECT_EQ(Caption(0, "Text"), "long name");
  EXPECT_TRUE(Playable(0));
}

TEST_F(ReplaysPanelTest, AnEmptyFolderSaysSoAndLongNamesAreCut) {
  SecondLaunch();
  OpenMenu();
  Click("GUI_/GUIStart/btnReplays");
  EXPECT_TRUE(Shown("GUI_/GUIReplays/Box/Empty"));
  EXPECT_FALSE(Shown("GUI_/GUIReplays/Box/Row0"));
  EXPECT_FALSE(Shown("GUI_/GUIReplays/Box/Pager")) << "one page needs no pager";
  // The folder and the extension go first; then 23 characters are kept and three dots added, 26 in
  // all.
  EXPECT_EQ(ReplaysPanel::DisplayName("/d/replays/Arena practice round 6 with a long name.rbr"),
            "Arena practice round 6 ...");
  EXPECT_EQ(ReplaysPanel::DisplayName("/d/replays/last.rbr"), "LAST BATTLE");
  // Minutes are not turned into hours: 3725.4 s is 62 * 60 + 5.4 and shows as 62:05. The level
  // carries the mode's shown name and not its key.
  EXPECT_EQ(ReplaysPanel::Details("Blades_12", 3725.4), "Blade Arena 12 \u00b7 62:05");
  // Arenas by the names their buttons give them.
  const std::pair<const char*, const char*> names[] = {{"2PlayerBoxer", "Boxers"},     {"2 Player", "Sticks"},
                                                       {"EndlessMode", "Endless"},     {"Classic_3", "Classic 3"},
                                                       {"Gunfight_10", "Gunfight 10"}, {"Nowhere_x", "Nowhere x"}};
  // A scene the game does not know still gets a caption: its own name with a space for the
  // underscore.
  for (const auto& [scene, shown] : names) EXPECT_EQ(ReplaysPanel::ArenaName(scene), shown) << scene;
}

TEST_F(ReplaysPanelTest, DeleteRemovesThatFileOnlyAfterYesAndTheListFollows) {
  Save("last", "TestArena", 60);
  // With the last battle this makes seven files, one more than a page holds, so a single deletion
  // must remove the pager.
  for (int i = 1; i <= 6; ++i) Save("duel " + std::to_string(i), "TestArena", 60);
  SecondLaunch();
  OpenMenu();
  world->RunFor(1.f);  // past the opening fade, which takes every press
  Click("GUI_/GUIStart/btnReplays");
  EXPECT_FALSE(Shown(RowPart(0, "btnDelete"))) << "the last battle is the game's own file";
  EXPECT_EQ(On<Text>("GUI_/GUIReplays/Box/Pager/Page")->text, "Page 1 of 2");
  // Row 2 is "duel 5": asking changes nothing on disk and shows the question on that row only.
  Click(RowPart(2, "btnDelete"));
  EXPECT_TRUE(Shown(RowPart(2, "Confirm")));
  EXPECT_FALSE(Shown(RowPart(2, "btnDelete")));
  EXPECT_FALSE(Shown(RowPart(1, "Confirm")));
  // The focus lands on NO when the question opens, so confirming takes a deliberate move.
  EXPECT_EQ(UiNavigation::Of(*world).focused(), On<Button>(RowPart(2, "Confirm/btnNo")))
      << "a stray Return keeps the file";
  EXPECT_EQ(Files().size(), 7u);
  Click(RowPart(2, "Confirm/btnNo"));
  EXPECT_FALSE(Shown(RowPart(2, "Confirm")));
  EXPECT_EQ(Files().size(), 7u);

  Click(RowPart(2, "btnDelete"));
  Click(RowPart(2, "Confirm/btnYes"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"duel 1.rbr", "duel 2.rbr", "duel 3.rbr", "duel 4.rbr", "duel 6.rbr",
                                               "last.rbr"}));
  const char* after[] = {"LAST BATTLE", "duel 6", "duel 4", "duel 3", "duel 2", "duel 1"};
  for (int row = 0; row < 6; ++row) EXPECT_EQ(Caption(row, "Text"), after[row]) << row;
  EXPECT_FALSE(Shown("GUI_/GUIReplays/Box/Pager")) << "six left: one page";
  // The row now shows another replay. A question left open on it would let YES delete a file
  // nobody was asked about.
  EXPECT_FALSE(Shown(RowPart(2, "Confirm")));
  // Row 2 holds "duel 4" by now, so removing it brings "duel 3" up.
  Click(RowPart(2, "btnDelete"));
  Click(RowPart(2, "Confirm/btnYes"));
  EXPECT_EQ(Caption(2, "Text"), "duel 3") << "the list closed up again";
  EXPECT_EQ(Files().size(), 5u);
}

TEST_F(ReplaysPanelTest, OnlyASavedReplayOfTheFolderCanBeDeleted) {
  Save("last", "TestArena", 60);
  Save("duel", "TestArena", 60);
  engine::testing::WriteFile(data / "outside.rbr", "x");
  engine::testing::WriteFile(data / "replays/notes.txt", "x");
  std::filesystem::create_directories(data / "replays/inner.rbr");
  std::filesystem::create_directories(data / "other/replays");
  engine::testing::WriteFile(data / "other/replays/duel.rbr", "x");
  // Each path fails for its own reason: the game's own file, a file outside the folder, a way out
  // through "..", another extension, a directory with the right extension, another folder also
  // called replays, the folder itself, and a file that does not exist.
  const std::string refused[] = {Path("last"),
                                 data / "outside.rbr",
                                 data / "replays/../outside.rbr",
                                 data / "replays/notes.txt",
                                 data / "replays/inner.rbr",
                                 data / "other/replays/duel.rbr",
                                 data / "replays",
                                 Path("missing")};
  for (const std::string& path : refused) {
    std::string why;
    EXPECT_FALSE(SavedReplays::Delete(path, &why)) << path;
    // A refusal has to give its reason too.
    EXPECT_FALSE(why.empty()) << path;
  }
  // Refusing is not enough; nothing may have been removed. The folder's own duel.rbr must survive
  // the request for its namesake under other/replays.
  for (const char* kept : {"replays/last.rbr", "outside.rbr", "replays/notes.txt", "replays/inner.rbr",
                           "other/replays/duel.rbr", "replays/duel.rbr"})
    EXPECT_TRUE(std::filesystem::exists(data / kept)) << kept;
  std::string why;
  // The path is judged by where it leads and not by its spelling, so a harmless "./" does not stop
  // the deletion.
  EXPECT_TRUE(SavedReplays::Delete(data / "replays/./duel.rbr", &why)) << why;
  EXPECT_FALSE(std::filesystem::exists(Path("duel")));
}

TEST_F(ReplaysPanelTest, TheBackKeyAnswersNoAndASecondOneClosesThePanel) {
  Save("duel", "TestArena", 60);
  SecondLaunch();
  OpenMenu();
  world->RunFor(1.f);  // past the opening fade, which takes every press
  Click("GUI_/GUIStart/btnReplays");
  Click(RowPart(0, "btnDelete"));
  ASSERT_TRUE(Shown(RowPart(0, "Confirm")));
  // Escape goes to the innermost thing open: first the question, which it answers with NO, and on
  // the next press the panel.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown(RowPart(0, "Confirm")));
  EXPECT_TRUE(Shown(RowPart(0, "btnDelete")));
  EXPECT_TRUE(Shown("GUI_/GUIReplays")) << "the press answered the question, it did not close the list";
  EXPECT_TRUE(std::filesystem::exists(Path("duel")));
  // The focus returns to the button that asked, so keyboard play goes on from the same row.
  EXPECT_EQ(UiNavigation::Of(*world).focused(), On<Button>(RowPart(0, "btnDelete")));
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown("GUI_/GUIReplays"));
  EXPECT_TRUE(Shown("GUI_/GUIStart"));
}

}  // namespace
}  // namespace game
