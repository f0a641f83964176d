// A battle played from the keyboard or a gamepad: Escape, the back key and the gamepad's Start
// pause a running battle and resume it from the pause panel, the arrows reach the booster slots,
// Return uses one, and the end panel and the revive offer take the focus on their main button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/launch_options.h"
#include "app/replay_session.h"
#include "engine/files/data_folder.h"
#include "engine/input/input.h"
#include "engine/support/temp_folder.h"
#include "engine/time/time.h"
#include "engine/ui/ui_navigation.h"
#include "game/fight/health_script.h"
#include "game/fight/player_movement.h"
#include "game/flow/booster_manager.h"
#include "game/flow/save_replay_button.h"
#include "game/show/slow_motion_script.h"
#include "game/state/session.h"
#include "level_flow_fixture.h"

namespace game {
namespace {

using namespace engine;

class KeyboardFlowTest : public testing::LevelFlowTest {
 protected:
  void TearDown() override {
    Input::Reset();
    LevelFlowTest::TearDown();
  }
  // One press and release, seen for exactly one frame.
  void Press(KeyCode key) {
    Input::BeginFrame();
    Input::TapKey(key);
    Frames(1);
    Input::BeginFrame();
  }
  std::string Focused() {
    Component* c = UiNavigation::Of(*world).focused();
    return c && UiNavigation::Of(*world).focusShown() ? c->gameObject()->name : std::string("(none)");
  }
  bool Paused() const { return session().battle.pause && Time::timeScale() == 0.f; }
};

TEST_F(KeyboardFlowTest, EscapeBackAndTheGamepadsStartPauseAndResumeARunningBattle) {
  Open(1);
  HoldEnemies();
  ASSERT_TRUE(Click("GUI_/panelMission/Card/btnStart"));
  RunFor(1);
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown("GUI_/panelPause")) << "no pause during the countdown";
  RunFor(3.1f);
  ASSERT_FALSE(session().battle.pause) << "the countdown ended";
  for (KeyCode key : {KeyCode::Escape, KeyCode::Back, KeyCode::Pause}) {
    const std::string name = "key " + std::to_string(static_cast<int>(key));
    Press(key);
    EXPECT_TRUE(Paused()) << name;
    EXPECT_TRUE(Shown("GUI_/panelPause")) << name;
    EXPECT_FALSE(Shown("GUI_/Canvas/btnPause")) << name;
    Frames(1);
    EXPECT_EQ(Focused(), "btnResume") << name << ": the panel's main button takes the focus";
    Press(key);
    EXPECT_FALSE(session().battle.pause) << name;
    EXPECT_EQ(Time::timeScale(), SlowMotionScript::Instance->timeScale) << name;
    EXPECT_FALSE(Shown("GUI_/panelPause")) << name;
    EXPECT_TRUE(Shown("GUI_/Canvas/btnPause")) << name;
  }
}

TEST_F(KeyboardFlowTest, TheArrowsReachTheKillBoosterAndReturnUsesItToWin) {
  Open(1);
  HoldEnemies();
  StartBattle();
  Press(KeyCode::Escape);
  Frames(1);
  ASSERT_EQ(Focused(), "btnResume");
  Press(KeyCode::Up);
  EXPECT_EQ(Focused(), "btnJoyLeft");
  Press(KeyCode::Up);
  ASSERT_EQ(Focused(), "AKill_BT") << "the kill booster sits above the joystick switch and Resume";
  Press(KeyCode::Left);
  EXPECT_EQ(Focused(), "Str_BT");
  Press(KeyCode::Right);
  ASSERT_EQ(Focused(), "AKill_BT");
  Press(KeyCode::Return);
  EXPECT_FALSE(session().battle.pause) << "using a booster resumes the battle";
  EXPECT_EQ(BoosterManager::instance->values[2], 0);
  EXPECT_EQ(Pref(keys::BoosterKill), 0);
  RunFor(0.6f);
  ASSERT_TRUE(session().battle.win) << "the enemies died half a second later";
  RunFor(3);
  EXPECT_EQ(Focused(), "btnNext");
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown("GUI_/panelPause")) << "a won battle is not paused";
  EXPECT_TRUE(Shown("GUI_/panelEndgame/Card/titleWin"));
}

TEST_F(KeyboardFlowTest, TheReviveOfferTakesTheFocusAndTheArrowsReachItsRefusal) {
  Open(1);
  HoldEnemies();
  StartBattle();
  session().ui.isResur = true;
  PlayerMovement::Instance->healthPlayer->death();
  ASSERT_TRUE(session().battle.lose);
  RunFor(1.2f);
  ASSERT_TRUE(Shown("GUI_/panelEndgame/Image"));
  EXPECT_EQ(Focused(), "btnRevive");
  Press(KeyCode::Down);
  EXPECT_EQ(Focused(), "btnNoThanks");
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown("GUI_/panelPause")) << "a lost battle is not paused";
}

// The end panel's replay name field has the keys while it is open: Space and Return type and
// save instead of pressing the focused NEXT, the arrows move nothing, and once it lets go the
// keys work the panel again.
TEST_F(KeyboardFlowTest, TheReplayNameFieldHasTheKeysWhileOpen) {
  engine::testing::TempFolder data;
  SetDataFolder(data.str());
  app::ReplaySession session;  // a recorded run: there is a battle to keep
  app::LaunchOptions options;
  options.headless = true;
  options.recordFile = data / "run.rbr";
  std::string why;
  ASSERT_TRUE(session.Prepare(options, &why)) << why;
  session.Start(options, nullptr);
  Open(1);
  HoldEnemies();
  StartBattle();
  WinNow();
  RunFor(2);
  ASSERT_EQ(Focused(), "btnNext");
  GameObject* fieldObject = GameObject::Find("GUI_")->transform()->Find("panelEndgame/Card/Replay/Name")->gameObject();
  auto* field = fieldObject->GetComponent<ReplayNameField>();
  ASSERT_TRUE(field);
  EXPECT_EQ(field->name(), "Classic_1 1") << "the suggestion";
  ASSERT_TRUE(Click("GUI_/panelEndgame/Card/Replay/Name"));
  ASSERT_TRUE(field->editing());
  auto type = [&](const std::string& text, KeyCode key = KeyCode::None) {
    Input::BeginFrame();
    Input::AddTypedText(text);
    if (key != KeyCode::None) Input::TapKey(key);
    Frames(1);
    Input::BeginFrame();
  };
  type("my");
  type(" ", KeyCode::Space);
  type("duel/x");
  Press(KeyCode::Backspace);
  Press(KeyCode::Left);
  EXPECT_EQ(Focused(), "btnNext") << "the arrows move nothing while typing";
  EXPECT_EQ(field->name(), "my duel");
  EXPECT_TRUE(Shown("GUI_/panelEndgame")) << "Space typed a space, NEXT stayed unpressed";
  Press(KeyCode::Return);
  EXPECT_FALSE(field->editing()) << "Return saves and lets the keys go";
  EXPECT_TRUE(std::filesystem::exists(data / "replays/my duel.rbr"));
  EXPECT_TRUE(Shown("GUI_/panelEndgame"));
  EXPECT_FALSE(Input::textEntry());
  Press(KeyCode::Left);
  EXPECT_NE(Focused(), "btnNext") << "the arrows move the focus again";
  SetDataFolder("");
}

}  // namespace
}  // namespace game
