// The options panel, the speed slider, the battle tutorial and the stretched background.
#include "game/flow/options.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_navigation.h"
#include "game/flow/tutorial_manager.h"
#include "game/show/music_and_sound_man.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"
#include "menu_fixture.h"

namespace game {
namespace {

using namespace engine;

// Works the options panel, the battle tutorial, the background scaling and the booster shop, and
// checks that a change is stored in PlayerPrefs and also takes effect at once. The options and
// shop tests go through the menu and compare three views of one setting: the stored value, the
// widget and the object it governs, such as an audio source or the screen. The tutorial tests
// create the prefab themselves and hold it by a handle, which turns false once the tutorial has
// closed. The background test needs no menu: it builds a camera and sprites in the world and calls
// Fit directly.
class OptionsTest : public testing::MenuTest {
 protected:
  void OpenOptions() {
    OpenMenu();
    Click("GUI_/GUIStart/btnOptions");
  }
};

TEST_F(OptionsTest, EachToggleStoresItsSettingAndAppliesItAtOnce) {
  OpenOptions();
  // The state before the first click: sound and music on, vibration off. One click must then store
  // 1 - before, so SOUND goes from 1 to 0 and VIBRATION from 0 to 1.
  const struct {
    const char* key;
    int before;
  } cases[] = {{"SOUND", 1}, {"MUSIC", 1}, {"VIBRATION", 0}};
  for (const auto& c : cases) {
    const std::string row = std::string("GUI_/GUIOptions/Box/") + c.key;
    EXPECT_EQ(Shown(row + "/Switch/On"), c.before == 1) << c.key;
    Click(row + "/Switch");
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1 - c.before) << c.key;
    EXPECT_EQ(Shown(row + "/Switch/On"), c.before == 0) << c.key;
    EXPECT_EQ(Shown(row + "/Switch/Off"), c.before == 1) << c.key;
  }
  // The loop sees only the stored value and the switch; this shows that the setting also reaches
  // the battle state in the session.
  EXPECT_TRUE(session().battle.isVibration) << "vibration switched on";
}

// The volumes are stored at once and heard at once, each on its own kind of source; the music
// track steps through the tracks and shuffle; full screen follows the switch; the joystick
// button names the side chosen.
TEST_F(OptionsTest, VolumesTrackFullScreenAndJoystickSideAreStoredAndShown) {
  OpenOptions();
  ASSERT_TRUE(MusicAndSoundMan::Instance);
  const std::string box = "GUI_/GUIOptions/Box";
  // The two volumes differ on purpose: with equal values, a slider wired to the wrong kind of
  // source would go unnoticed.
  On<Slider>(box + "/MusicVolume/Slider")->SetValue(0.25f);
  On<Slider>(box + "/SoundVolume/Slider")->SetValue(0.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MUSIC_VOLUME"), 0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SOUND_VOLUME"), 0.5f);
  int sources = 0;
  for (const Handle<AudioSource>& h : MusicAndSoundMan::Instance->AD) {
    EXPECT_FLOAT_EQ(h->mixVolume, h->CompareTag("MUSIC") ? 0.25f : 0.5f) << h->gameObject()->name;
    ++sources;
  }
  // Fewer than two sources could not cover both the music and the other sounds, and an empty list
  // would let the loop pass without checking anything.
  EXPECT_GT(sources, 1);
  const char* const tracks[] = {"TRACK 1", "TRACK 2", "TRACK 3", "SHUFFLE"};
  // The setting starts at 0, which is SHUFFLE. Four steps store 1, 2, 3 and then 0 again, so the
  // modulo gives the wrap, and the step back afterwards goes from 0 to 3.
  for (int i = 0; i < 4; ++i) {
    Click(box + "/Track/btnNext");
    EXPECT_EQ(On<Text>(box + "/Track/Name")->text, tracks[i]);
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC_TRACK"), (i + 1) % 4);
  }
  Click(box + "/Track/btnPrev");
  EXPECT_EQ(On<Text>(box + "/Track/Name")->text, "TRACK 3");
  // The starting mode is read and not assumed, and the checks below are relative to it. Setting it
  // again further down also puts the screen back as it was.
  const bool full = Screen::fullScreen();
  Click(box + "/FullScreen/Switch");
  EXPECT_EQ(Screen::fullScreen(), !full);
  EXPECT_EQ(Shown(box + "/FullScreen/Switch/On"), !full);
  Screen::SetFullScreen(full);  // as F11 would
  // The mode was changed behind the panel's back, so the switch needs a frame to notice it.
  Frames(1);
  EXPECT_EQ(Shown(box + "/FullScreen/Switch/On"), full) << "the switch follows F11";
  EXPECT_EQ(On<Text>(box + "/btnJoySide/Text")->text, "JOYSTICK: LEFT");
  Click(box + "/btnJoySide");
  Click(box + "/GUI_OPJoy/Box/JoyRight");
  EXPECT_EQ(On<Text>(box + "/btnJoySide/Text")->text, "JOYSTICK: RIGHT");
}

TEST_F(OptionsTest, SoundOffMutesEverySourceButTheMusic) {
  OpenOptions();
  ASSERT_TRUE(MusicAndSoundMan::Instance);
  Click("GUI_/GUIOptions/Box/SOUND/Switch");
  // Both counts must end above zero; otherwise one branch of the loop might never have run.
  int music = 0, others = 0;
  for (const Handle<AudioSource>& h : MusicAndSoundMan::Instance->AD) {
    if (h->CompareTag("MUSIC")) {
      ++music;
      EXPECT_FALSE(h->mute);
    } else {
      ++others;
      EXPECT_TRUE(h->mute) << h->gameObject()->name;
    }
  }
  EXPECT_GT(music, 0);
  EXPECT_GT(others, 0);
  ASSERT_TRUE(SoundManager::Instance);
  // Passing the AD loop says nothing about the sources under SoundManager, so they are walked
  // separately.
  for (AudioSource* s : SoundManager::Instance->GetComponentsInChildren<AudioSource>(true))
    EXPECT_TRUE(s->mute) << "the fight sounds follow the setting too: " << s->gameObject()->name;

  // Sound is still off from the first click, so with the music off as well every source in the
  // list must be mute, whatever its tag.
  Click("GUI_/GUIOptions/Box/MUSIC/Switch");
  for (const Handle<AudioSource>& h : MusicAndSoundMan::Instance->AD) EXPECT_TRUE(h->mute) << h->gameObject()->name;
}

TEST_F(OptionsTest, TheSpeedSliderStoresOneDecimalTiesToEvenWithItsCaption) {
  OpenOptions();
  Slider* slider = On<Slider>("GUI_/GUIOptions/Box/Speed/Slider");
  Text* caption = On<Text>("GUI_/GUIOptions/Box/Speed/Caption");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(caption->text, "gamespeed: 0.6");
  // Halves go to the even digit: 0.75 is 7.5 tenths and becomes 8, while 0.25 is 2.5 tenths and
  // becomes 2. Rounding halves up would store 0.3 and 0.5 for 0.25 and 0.45. The caption drops a
  // zero decimal, so 1.0 shows as "1".
  const struct {
    float in, stored;
    const char* shown;
  } cases[] = {{0.75f, 0.8f, "gamespeed: 0.8"}, {0.25f, 0.2f, "gamespeed: 0.2"}, {0.35f, 0.4f, "gamespeed: 0.4"},
               {0.45f, 0.4f, "gamespeed: 0.4"}, {0.93f, 0.9f, "gamespeed: 0.9"}, {1.0f, 1.0f, "gamespeed: 1"}};
  for (const auto& c : cases) {
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GAMESPEED"), c.stored) << c.in;
    EXPECT_EQ(caption->text, c.shown) << c.in;
  }
}

TEST_F(OptionsTest, TheJoystickSideIsStoredAndMarked) {
  OpenOptions();
  Click("GUI_/GUIOptions/Box/btnJoySide");
  EXPECT_TRUE(Shown("GUI_/GUIOptions/Box/GUI_OPJoy"));
  // btnLeft and btnRight are the marks of the chosen side; the clicks go to JoyLeft and JoyRight.
  EXPECT_TRUE(Shown("GUI_/GUIOptions/Box/GUI_OPJoy/Box/btnLeft"));
  Click("GUI_/GUIOptions/Box/GUI_OPJoy/Box/JoyRight");
  // The stored number runs against the key's name: 1 is the right side and 0 the left. Code that
  // reads JOY_LEFT as a plain yes or no would swap the sides.
  EXPECT_EQ(PlayerPrefs::GetInt("JOY_LEFT"), 1);
  EXPECT_TRUE(Shown("GUI_/GUIOptions/Box/GUI_OPJoy/Box/btnRight"));
  EXPECT_FALSE(Shown("GUI_/GUIOptions/Box/GUI_OPJoy/Box/btnLeft"));
  Click("GUI_/GUIOptions/Box/GUI_OPJoy/Box/JoyLeft");
  EXPECT_EQ(PlayerPrefs::GetInt("JOY_LEFT"), 0);
  Click("GUI_/GUIOptions/Box/GUI_OPJoy/Box/btnDone");
  EXPECT_FALSE(Shown("GUI_/GUIOptions/Box/GUI_OPJoy"));
}

// ---- tutorial ----

class TutorialTest : public testing::MenuTest {
 protected:
  // Creates the tutorial from its prefab without starting a battle and runs one frame before
  // handing it out. A missing prefab is reported with EXPECT and a null return, because ASSERT
  // works only in functions that return void; callers therefore assert on the result.
  TutorialManager* OpenTutorial() {
    GameObject* prefab = Resources::LoadPrefab(TutorialManager::kResource);
    EXPECT_NE(prefab, nullptr);
    if (!prefab) return nullptr;
    canvas = Instantiate(prefab);
    Frames(1);
    return canvas->GetComponent<TutorialManager>();
  }
  // Reads the name from the live object, so it may be used only while canvas still exists.
  std::string Path() const { return canvas->name; }
  // A handle and not a plain pointer, so that a test can ask whether the tutorial has been
  // destroyed.
  Handle<GameObject> canvas;
};

TEST_F(TutorialTest, TheSideChoiceIsStoredAtOnceAndShadesTheOtherSide) {
  // 1 means the right side. It is stored before the prefab is created, so the tutorial has to open
  // with it: the left half is shaded and the right one marked.
  PlayerPrefs::SetInt("JOY_LEFT", 1);
  TutorialManager* t = OpenTutorial();
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->isJoyLeft);
  EXPECT_TRUE(t->panelBlockLeft->activeSelf());
  EXPECT_TRUE(t->selectedRight->activeSelf()) << "the stored side shows as chosen";
  EXPECT_FALSE(t->selectedLeft->activeSelf());
  Click(Path() + "/Panel/btnLeft");
  EXPECT_TRUE(t->isJoyLeft);
  EXPECT_EQ(PlayerPrefs::GetInt("JOY_LEFT"), 0);
  EXPECT_FALSE(t->panelBlockLeft->activeSelf());
  EXPECT_TRUE(t->panelBlockRight->activeSelf());
  EXPECT_TRUE(t->selectedLeft->activeSelf());
  EXPECT_FALSE(t->selectedRight->activeSelf());
}

TEST_F(TutorialTest, PagesFlipByTheNextButtonAndBySwiping) {
  TutorialManager* t = OpenTutorial();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->inTipJoy);
  EXPECT_EQ(t->statusA->sprite, t->spr[0]);
  Click(Path() + "/Panel/btnNext");
  EXPECT_FALSE(t->inTipJoy);
  EXPECT_FALSE(t->btnNext->activeSelf());
  // The two page marks trade sprites: spr[0] goes with the page being shown and spr[1] with the
  // other.
  EXPECT_EQ(t->statusA->sprite, t->spr[1]);
  EXPECT_EQ(t->statusB->sprite, t->spr[0]);
  // Calls the swipe handler directly, with no pointer movement. On the second page it turns back
  // to the first.
  t->dragging();
  EXPECT_TRUE(t->inTipJoy);
  EXPECT_TRUE(t->joystickTip->activeSelf());
  EXPECT_FALSE(t->ControlTip->activeSelf());
}

TEST_F(TutorialTest, DoneClosesForThisBattleOnlyAndNeverAgainForGood) {
  ASSERT_NE(OpenTutorial(), nullptr);
  Click(Path() + "/Panel/btnDone");
  // The handle is tested a frame after the click, which gives the closing time to take effect.
  Frames(1);
  EXPECT_FALSE(canvas);
  EXPECT_FALSE(PlayerPrefs::HasKey("NEVERSHOWAGAIN"));

  ASSERT_NE(OpenTutorial(), nullptr);
  Click(Path() + "/Panel/btnNever");
  Frames(1);
  EXPECT_FALSE(canvas);
  EXPECT_EQ(PlayerPrefs::GetInt("NEVERSHOWAGAIN"), 1);
}

TEST_F(TutorialTest, ReturnAloneTurnsThePagesAndClosesIt) {
  ASSERT_NE(OpenTutorial(), nullptr);
  UiNavigation& nav = UiNavigation::Of(*world);
  // On the first page Return presses btnNext; the focus must then have moved to btnDone by the
  // next frame, or the second Return would not close the tutorial.
  for (const char* focus : {"btnNext", "btnDone"}) {
    Frames(1);
    ASSERT_NE(nav.focused(), nullptr);
    EXPECT_EQ(nav.focused()->gameObject()->name, focus);
    Tap(KeyCode::Return);
  }
  Frames(1);
  EXPECT_FALSE(canvas) << "the second page's DONE closed it";
}

// ---- background ----

TEST_F(OptionsTest, TheBackgroundStretchesOverTheView) {
  Screen::SetSize(1920, 1080);
  GameObject* cam = world->CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 16;
  auto sprite = Sprite::MakeShape(SpriteShape::Rectangle, {20, 10});
  ASSERT_TRUE(sprite);
  // An orthographic size of 16 gives a view 32 high and 32 * 1920 / 1080 = 56.889 wide. For the 20
  // by 10 sprite that makes 56.889 / 20 = 2.844 and 32 / 10 = 3.2. An axis switched off by noneX
  // or noneY gets scale 1.
  const struct {
    bool noneX, noneY;
    float x, y;
  } cases[] = {{false, false, 2.844f, 3.2f}, {true, false, 1.f, 3.2f}, {false, true, 2.844f, 1.f}};
  for (const auto& c : cases) {
    GameObject* bg = world->CreateGameObject("Background");
    // Starts away from 1 to show that Fit replaces the old scale and does not multiply it; a
    // switched-off axis also loses its 5.
    bg->transform()->SetLocalScale({5, 5, 1});
    bg->AddComponent<SpriteRenderer>()->sprite = sprite;
    auto* fit = bg->AddComponent<BackgroundAutoScale>();
    fit->noneX = c.noneX;
    fit->noneY = c.noneY;
    fit->Fit();
    EXPECT_NEAR(bg->transform()->localScale().x, c.x, 0.001f) << c.noneX << c.noneY;
    EXPECT_NEAR(bg->transform()->localScale().y, c.y, 0.001f) << c.noneX << c.noneY;
  }
  GameObject* bare = world->CreateGameObject("NoSprite");
  bare->transform()->SetLocalScale({5, 5, 1});
  bare->AddComponent<BackgroundAutoScale>()->Fit();
  EXPECT_FLOAT_EQ(bare->transform()->localScale().x, 5) << "no sprite renderer: left alone";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The booster shop in the menu: a purchase at exactly the price, then one short of coins.
TEST_F(OptionsTest, TheShopSellsABoosterForItsPriceAndRefusesWhenShort) {
  SecondLaunch();
  // Exactly the price of one booster: the first purchase leaves 0 coins, so the second click must
  // be refused and the count must stay at 3.
  PlayerPrefs::SetInt("COIN", 150);
  PlayerPrefs::SetInt("BOOSTER_STRENGH", 2);
  OpenMenu();
  Click("GUI_/GUIStart/btnBoosters");
  const std::string item = "GUI_/GUIBoosters/Box/Items/BOOSTER_STRENGH";
  EXPECT_EQ(On<Text>(item + "/Owned")->text, "X 2");
  Click(item + "/btnBuy");
  EXPECT_EQ(PlayerPrefs::GetInt("BOOSTER_STRENGH"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 0);
  EXPECT_EQ(On<Text>(item + "/Owned")->text, "X 3");
  EXPECT_EQ(On<Text>("GUI_/GUIBoosters/Box/Coins/Value")->text, "0");
  EXPECT_TRUE(Shown("GUI_/GUIBoosters/Box/Banner"));
  Click(item + "/btnBuy");
  EXPECT_EQ(PlayerPrefs::GetInt("BOOSTER_STRENGH"), 3) << "no coins left";
  EXPECT_TRUE(Shown(item + "/CoinBZ"));
}

}  // namespace
}  // namespace game
