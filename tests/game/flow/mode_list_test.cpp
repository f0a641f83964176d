// The mode list: stars per mode, buying a mode, and the catalogue lookups.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/mode_catalogue.h"
#include "game/flow/select_mode_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"
#include "menu_fixture.h"

namespace game {
namespace {

using namespace engine;

// Drives the mode list through the menu's own buttons and reads each outcome back from up to three
// places: the widgets, the session (wallet and campaign) and PlayerPrefs. Tests that depend on
// coins or stars write those preferences before opening the list, because the screen and the
// session take their values from there. The purchase tests sit on both sides of one price, 500 and
// 499 coins. The last tests leave the menu out and call ModeCatalogue directly, which splits a
// scene name into mode and level and then fills the session's campaign from the catalogue.
class ModeListTest : public testing::MenuTest {
 protected:
  // Goes by way of GUIContinue, so the tests that use it call SecondLaunch and seed their
  // preferences first.
  void OpenModeList() {
    OpenMenu();
    Click("GUI_/GUIStart/btnPlay");
    Click("GUI_/GUIContinue/Box/btnModes");
  }
  static constexpr const char* kBlades = "GUI_/GUISelectMode/Cards/Blades";
};

TEST_F(ModeListTest, TheCatalogueStartsWithClassicAndChainsEachModeToTheNext) {
  const std::vector<MODEINFO> modes = ModeCatalogue::Load();
  // The test reads modes[2] further down; a shorter catalogue has to stop here instead of being
  // indexed past its end.
  ASSERT_GE(modes.size(), 3u);
  EXPECT_EQ(modes[0].keyMode, "Classic");
  EXPECT_EQ(modes[0].keyNext, modes[1].keyMode);
  // Both bounds are inclusive: Gunfight, with its 10 levels, sits right on the lower one.
  for (const MODEINFO& m : modes) {
    EXPECT_GE(m.maxLevel, 10) << m.keyMode;
    EXPECT_LE(m.maxLevel, 15) << m.keyMode;
  }
  OpenMenu();
  // Opening the menu is enough to fill the session's copy; the mode list itself has not been
  // opened yet.
  EXPECT_EQ(session().campaign.MODEINFOS.size(), modes.size()) << "the mode list registers the same catalogue";
  EXPECT_EQ(session().campaign.MODEINFOS[1].keyNext, modes[2].keyMode);
}

TEST_F(ModeListTest, BuyingAtExactlyThePriceAsksThenOpensTheModeAndLeavesNoCoins) {
  SecondLaunch();
  // Exactly the price, so a comparison that wanted more than 500 would refuse here.
  PlayerPrefs::SetInt("COIN", 500);
  OpenModeList();
  ButtonMode* blades = On<ButtonMode>(kBlades);
  ASSERT_NE(blades, nullptr);
  EXPECT_FALSE(blades->unlocked);
  EXPECT_FALSE(blades->bttnMode->interactable);
  // Counted only once the list is open, so saves made on the way there do not matter. From here
  // cancelling must add none and buying exactly one.
  const int saves = PlayerPrefs::saveCount();
  // Asked first, with the balance; CANCEL (or the back key) pays nothing.
  Click(std::string(kBlades) + "/btnUnlock");
  ASSERT_TRUE(Shown("GUI_/GUISelectMode/GUIBuyMode"));
  EXPECT_EQ(On<Text>("GUI_/GUISelectMode/GUIBuyMode/Box/Body")->text, "Unlock Blade Arena for 500?");
  EXPECT_EQ(On<Text>("GUI_/GUISelectMode/GUIBuyMode/Box/Balance")->text, "You have 500 coins");
  Click("GUI_/GUISelectMode/GUIBuyMode/Box/btnCancel");
  EXPECT_FALSE(Shown("GUI_/GUISelectMode/GUIBuyMode"));
  EXPECT_FALSE(blades->unlocked);
  EXPECT_EQ(PlayerPrefs::saveCount(), saves);
  Click(std::string(kBlades) + "/btnUnlock");
  Click("GUI_/GUISelectMode/GUIBuyMode/Box/btnBuy");
  EXPECT_FALSE(Shown("GUI_/GUISelectMode/GUIBuyMode"));
  EXPECT_TRUE(Shown("GUI_/GUISelectMode/GUIModeUnlocked")) << "the unlock is celebrated";
  EXPECT_EQ(On<Text>("GUI_/GUISelectMode/GUIModeUnlocked/Box/Text")->text, "Blade Arena is open!");
  // With two saves, a game stopped between them could have taken the coins without opening the
  // mode.
  EXPECT_EQ(PlayerPrefs::saveCount(), saves + 1) << "the price and the open mode in one save";
  EXPECT_TRUE(blades->unlocked);
  EXPECT_EQ(session().wallet.coin, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Bladesunlocked"), 1);
  // Buying also writes the first level's entry. Its value 4 counts as no stars, as the star test
  // below shows with Gunfight4.
  EXPECT_EQ(PlayerPrefs::GetInt("Blades1"), 4);
  EXPECT_TRUE(blades->bttnMode->interactable);
  EXPECT_FALSE(Shown(std::string(kBlades) + "/btnUnlock"));
  EXPECT_FALSE(Shown(std::string(kBlades) + "/Lock"));
  EXPECT_EQ(On<Text>("GUI_/GUISelectMode/Coins/Value")->text, "0");
  EXPECT_EQ(blades->txtTitle->color, blades->colors[0]);
  // PLAY opens the mode just bought.
  Click("GUI_/GUISelectMode/GUIModeUnlocked/Box/btnPlay");
  EXPECT_FALSE(Shown("GUI_/GUISelectMode/GUIModeUnlocked"));
  EXPECT_TRUE(Shown("GUI_/GUISelect"));
}

TEST_F(ModeListTest, BuyingShortOfCoinsShowsTheRefusalForTwoSecondsOrUntilTappedAndChangesNothing) {
  SecondLaunch();
  // One coin short, the other side of the boundary tested above.
  PlayerPrefs::SetInt("COIN", 499);
  OpenModeList();
  // The capture has to exist before the click, or the refusal's log line would be missed.
  Debug::Capture log;
  const int saves = PlayerPrefs::saveCount();
  Click(std::string(kBlades) + "/btnUnlock");
  EXPECT_TRUE(log.HasLine(LogLevel::Info, {"Khong du tien unlock mode"}));
  EXPECT_FALSE(Shown("GUI_/GUISelectMode/GUIBuyMode")) << "nothing to ask";
  EXPECT_TRUE(Shown(std::string(kBlades) + "/CoinBZ"));
  // 1.9 s and then 2.1 s after the click bracket the two seconds the message stays up.
  world->RunFor(1.9f);
  EXPECT_TRUE(Shown(std::string(kBlades) + "/CoinBZ"));
  world->RunFor(0.2f);
  EXPECT_FALSE(Shown(std::string(kBlades) + "/CoinBZ"));
  // Tapped away early; a second refusal is not cut short by the first one's timer.
  Click(std::string(kBlades) + "/btnUnlock");
  world->RunFor(1.f);
  Click(std::string(kBlades) + "/CoinBZ");
  EXPECT_FALSE(Shown(std::string(kBlades) + "/CoinBZ"));
  Click(std::string(kBlades) + "/btnUnlock");
  // The first message's timer would end 2 s after its click, which is 1 s into this second
  // message. At 1.5 s that moment has passed, while the second message still has half a second of
  // its own left.
  world->RunFor(1.5f);
  EXPECT_TRUE(Shown(std::string(kBlades) + "/CoinBZ"));
  EXPECT_EQ(session().wallet.coin, 499);
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 499);
  // Asks for the key and not its value: a refusal must not even write a zero.
  EXPECT_FALSE(PlayerPrefs::HasKey("Bladesunlocked"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Blades1"));
  EXPECT_EQ(PlayerPrefs::saveCount(), saves);
}

TEST_F(ModeListTest, StarsCountWonLevelsOnlyAndTheTotalIsStored) {
  SecondLaunch();
  PlayerPrefs::SetInt("Gunfight1", 3);
  PlayerPrefs::SetInt("Gunfight2", 2);
  PlayerPrefs::SetInt("Gunfight3", 1);
  // A 4 adds nothing: Gunfight has 3 + 2 + 1 = 6 stars, and Classic's 2 bring the total over the
  // modes to 8.
  PlayerPrefs::SetInt("Gunfight4", 4);
  PlayerPrefs::SetInt("Classic1", 2);
  OpenModeList();
  ButtonMode* gunfight = On<ButtonMode>("GUI_/GUISelectMode/Cards/Gunfight");
  ASSERT_NE(gunfight, nullptr);
  EXPECT_EQ(gunfight->maxLevel, 10);
  // The 30 is three stars for each of the 10 levels.
  EXPECT_EQ(gunfight->info->text, "6/30");
  EXPECT_EQ(gunfight->numStarActive, 6);
  EXPECT_EQ(PlayerPrefs::GetInt("TOTALSTAR"), 8);
  EXPECT_EQ(session().wallet.totalStar, 8);
}

TEST_F(ModeListTest, AnUnknownKeyGivesAnEmptyRecord) {
  OpenMenu();
  ASSERT_TRUE(SelectModeManager::Instance);
  // A miss shows as empty strings and zeros, so an empty keyMode tells a caller that the mode does
  // not exist.
  const MODEINFO none = SelectModeManager::Instance->GetInfoMode("NoSuchMode");
  EXPECT_EQ(none.keyMode, "");
  EXPECT_EQ(none.nameUI, "");
  EXPECT_EQ(none.maxLevel, 0);
  EXPECT_EQ(none.price, 0);
  EXPECT_EQ(none.keyNext, "");
  EXPECT_EQ(SelectModeManager::Instance->GetKeyNextMode("NoSuchMode"), "");
  EXPECT_EQ(SelectModeManager::Instance->GetKeyNextMode("Classic"), "Blades");
}

TEST_F(ModeListTest, LevelScenesAreSplitIntoModeAndNumber) {
  // A level scene is a mode name, an underscore and a number from 1 up. A leading zero or trailing
  // letter is refused, so "Classic_03" cannot pass as a second spelling of "Classic_3".
  const struct {
    const char* scene;
    bool ok;
    const char* mode;
    int level;
  } cases[] = {{"Classic_3", true, "Classic", 3}, {"Classic_15", true, "Classic", 15}, {"2 Player", false, "", 0},
               {"Classic_0", false, "", 0},       {"Classic_", false, "", 0},          {"_3", false, "", 0},
               {"Classic_03", false, "", 0},      {"Classic_3a", false, "", 0},        {"EndlessMode", false, "", 0}};
  for (const auto& c : cases) {
    std::string mode;
    int level = 0;
    EXPECT_EQ(ModeCatalogue::SplitLevelScene(c.scene, mode, level), c.ok) << c.scene;
    // The outputs are compared for accepted names only; nothing is promised about them after a
    // refusal.
    if (c.ok) {
      EXPECT_EQ(mode, c.mode) << c.scene;
      EXPECT_EQ(level, c.level) << c.scene;
    }
  }
}

TEST_F(ModeListTest, ALevelStartedByNameFillsTheCurrentModeFromTheCatalogue) {
  // A stored result for this very level is what replay reflects below.
  PlayerPrefs::SetInt("Blades3", 2);
  const std::vector<MODEINFO> modes = ModeCatalogue::Load();
  ASSERT_TRUE(ModeCatalogue::PrepareLevelLaunch("Blades_3", modes));
  EXPECT_EQ(session().campaign.nameMode, "Blades");
  EXPECT_EQ(session().campaign.nameLevel, "3");
  EXPECT_EQ(session().campaign.nameUI, "Blade Arena");
  EXPECT_EQ(session().campaign.keyModeNext, "Gunfight");
  EXPECT_EQ(session().campaign.maxlevel, 12);
  EXPECT_TRUE(session().campaign.replay);
  EXPECT_EQ(session().campaign.MODEINFOS.size(), modes.size());
  // Blades has 12 levels, so 13 is the first number that splits well and still has to be refused.
  EXPECT_FALSE(ModeCatalogue::PrepareLevelLaunch("Blades_13", modes)) << "beyond the mode's levels";
  EXPECT_FALSE(ModeCatalogue::PrepareLevelLaunch("Nope_1", modes));
  EXPECT_EQ(session().campaign.nameMode, "Blades") << "a refused name leaves the current mode";
}

}  // namespace
}  // namespace game
