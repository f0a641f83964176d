// The menu's replays list: the last battle first, then the saved ones newest first, six a page;
// each row names the replay, its level and length, or why it cannot play (and then cannot be
// started); a row asks for its own file.
#include "menus/replays_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/automation/replay.h"
#include "engine/automation/replay_session.h"
#include "engine/platform/data_folder.h"
#include "engine/support/temp_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "menu_fixture.h"

namespace game {
namespace {

using namespace engine;

class ReplaysPanelTest : public testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    SetDataFolder(data.str());
    std::filesystem::create_directories(data / "replays");
  }
  void TearDown() override {
    SetDataFolder("");
    MenuTest::TearDown();
  }
  // A replay this build plays: `frames` frames of 1/60 s in `scene`, the battle from `from`.
  void Save(const std::string& name, const std::string& scene, int frames, int from = 0, std::string battle = "") {
    ReplayRecorder r;
    ReplayHeader h;
    h.build = ReplayBuildIdentity();
    h.scene = scene;
    r.Begin(h);
    for (int i = 0; i < frames; ++i) {
      r.CaptureFrame(1 / 60.f, 0);
      r.EndFrame(0);
    }
    Write(name, r.Text("quit", from, battle));
  }
  // Each file a second newer than the one before: the list sorts by that.
  void Write(const std::string& name, const std::string& text) {
    engine::testing::WriteFile(Path(name), text);
    std::filesystem::last_write_time(Path(name),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(saved_++));
  }
  std::string Path(const std::string& name) { return data / ("replays/" + name + ".rbr"); }
  std::string Caption(int row, const char* part) {
    Text* t = On<Text>("GUI_/GUIReplays/Box/Row" + std::to_string(row) + "/" + part);
    return t ? t->text : "(missing)";
  }
  bool Playable(int row) {
    Button* b = On<Button>("GUI_/GUIReplays/Box/Row" + std::to_string(row));
    return b && b->interactable;
  }
  engine::testing::TempFolder data;
  int saved_ = 0;
};

TEST_F(ReplaysPanelTest, ListsTheLastBattleFirstSixAPageWithLevelAndLength) {
  // Written first and therefore the oldest file, yet it must lead the list: its place comes from
  // its name, not its time.
  Save("last", "", 900, 300, "Classic_3");  // a run from the menu: its battle is the last 10 s
  // Replay i lasts 60 + i seconds, so each row has its own length: duel 6 has 60 * 66 = 3960
  // frames and reads 1:06.
  for (int i = 1; i <= 6; ++i) Save("duel " + std::to_string(i), "TestArena", 60 * (60 + i));
  // The newest file, so it takes the row right after the last battle. It ends after two header
  // lines, which makes it damaged but still listed.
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
  // Taking the request also clears it, so the check after the damaged row can tell that no new one
  // was made.
  EXPECT_EQ(ReplaySession::TakePlayRequest(), Path("duel 6"));
  std::string why;
  EXPECT_FALSE(ClickObjectAtPath("GUI_/GUIReplays/Box/Row1", &why)) << "the damaged one cannot start";
  EXPECT_FALSE(ReplaySession::TakePlayRequest());

  Click("GUI_/GUIReplays/Box/Pager/btnNext");
  EXPECT_EQ(Caption(0, "Text"), "duel 2");
  EXPECT_EQ(Caption(1, "Text"), "duel 1");
  // Eight files leave 8 - 6 = 2 rows for page two; the rows beyond them must be hidden, not keep
  // page one's text.
  EXPECT_FALSE(Shown("GUI_/GUIReplays/Box/Row2"));
  EXPECT_EQ(On<Text>("GUI_/GUIReplays/Box/Pager/Page")->text, "Page 2 of 2");
  Click("GUI_/GUIReplays/Box/Row1");
  EXPECT_EQ(ReplaySession::TakePlayRequest(), Path("duel 1")) << "a row of page 2 plays page 2's file";
}

TEST_F(ReplaysPanelTest, AnEmptyFolderSaysSoAndLongNamesAreCut) {
  SecondLaunch();
  OpenMenu();
  Click("GUI_/GUIStart/btnReplays");
  EXPECT_TRUE(Shown("GUI_/GUIReplays/Box/Empty"));
  EXPECT_FALSE(Shown("GUI_/GUIReplays/Box/Row0"));
  EXPECT_FALSE(Shown("GUI_/GUIReplays/Box/Pager")) << "one page needs no pager";
  // The first 23 characters are kept, here ending in a space, and three dots follow. Folder and
  // extension are not part of the name.
  EXPECT_EQ(ReplaysPanel::DisplayName("/d/replays/Arena practice round 6 with a long name.rbr"),
            "Arena practice round 6 ...");
  EXPECT_EQ(ReplaysPanel::DisplayName("/d/replays/last.rbr"), "LAST BATTLE");
  // 3725.4 s is 62 * 60 + 5.4: minutes run past 59 without an hours field, seconds are padded to
  // two digits and the fraction is not shown. The underscore becomes a space.
  EXPECT_EQ(ReplaysPanel::Details("Blades_12", 3725.4), "Blades 12 \u00b7 62:05");
}

}  // namespace
}  // namespace game
