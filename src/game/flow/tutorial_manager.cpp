/*
 * Runs a two-page tutorial that also sets the joystick side, and holds two small components that
 * move a joystick and scale a background. Start restores the saved side and shows the joystick
 * page; after that, swipes and menu calls drive everything. Both side setters go through
 * StoreSide, which saves the choice and hands it to GUIManager. Both ways of finishing go through
 * Close, which destroys the tutorial and opens MissionPanel.
 */
#include "game/flow/tutorial_manager.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/gui_manager.h"
#include "game/flow/menu_button.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(TutorialManager, ENGINE_FIELD(TutorialManager, joystickTip), ENGINE_FIELD(TutorialManager, ControlTip),
                 ENGINE_FIELD(TutorialManager, btnNext), ENGINE_FIELD(TutorialManager, panelBlockLeft),
                 ENGINE_FIELD(TutorialManager, panelBlockRight), ENGINE_FIELD(TutorialManager, selectedLeft),
                 ENGINE_FIELD(TutorialManager, selectedRight), ENGINE_FIELD(TutorialManager, statusA),
                 ENGINE_FIELD(TutorialManager, statusB), ENGINE_FIELD(TutorialManager, spr),
                 ENGINE_FIELD(TutorialManager, inTipJoy), ENGINE_FIELD(TutorialManager, isJoyLeft));
ENGINE_COMPONENT(SettingCanvasByVex, ENGINE_FIELD(SettingCanvasByVex, JoystickMain));
ENGINE_COMPONENT(BackgroundAutoScale, ENGINE_FIELD(BackgroundAutoScale, noneX),
                 ENGINE_FIELD(BackgroundAutoScale, noneY), ENGINE_FIELD(BackgroundAutoScale, _update),
                 ENGINE_FIELD(BackgroundAutoScale, xWidth), ENGINE_FIELD(BackgroundAutoScale, yHeight));

// The menu buttons' calls into TutorialManager (MenuButton).
void DeclareTutorialManagerMenuCalls() {
  MenuButton::RegisterAll<TutorialManager>(
      "TutorialManager", {MENU_CALL(TutorialManager, TipJoystick), MENU_CALL(TutorialManager, TipControl),
                          MENU_CALL(TutorialManager, dragging), MENU_CALL(TutorialManager, setJoyLeft),
                          MENU_CALL(TutorialManager, setJoyRight), MENU_CALL(TutorialManager, clickDone),
                          MENU_CALL(TutorialManager, NeverShowAgain)});
}

namespace {
void Show(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

// The battle screen's joystick layout follows the side chosen here.
void TellBattleScreen(bool joyLeft) {
  // With no GUIManager present the choice lives only in PlayerPrefs, where StoreSide has already
  // saved it.
  GUIManager* gui = GUIManager::Instance;
  if (!gui) return;
  gui->joystickIsLeft = !joyLeft;
  gui->setInfoJoy();
}

void ShowMissionPanel() {
  if (GUIManager* gui = GUIManager::Instance)
    if (GameObject* panel = gui->MissionPanel) panel->SetActive(true);
}
}  // namespace

// ---- TutorialManager ----

void TutorialManager::Start() {
  // The saved number runs opposite to the flag: 0 stands for left, the same mapping StoreSide
  // writes.
  isJoyLeft = PlayerPrefs::GetInt(keys::JoyLeft) == 0;
  TipJoystick();
  // Going through a setter does more than draw the marks: it saves the side again and passes it to
  // GUIManager before any press.
  if (isJoyLeft) setJoyLeft();
  else setJoyRight();
}

// A swipe across the screen flips the page.
void TutorialManager::Update() {
  static constexpr float kSwipePixels = 120;
  if (Input::GetMouseButtonDown()) swipeFrom_ = Input::mousePosition().x;
  // swipeFrom_ is -1 while no press is being tracked, so a release without a recorded press is
  // ignored. A press at x 100 released at 240 moves 140 pixels and flips the page; a release at
  // 220 moves exactly 120 and does not. Direction makes no difference, as there are only two
  // pages.
  if (Input::GetMouseButtonUp() && swipeFrom_ >= 0) {
    if (std::abs(Input::mousePosition().x - swipeFrom_) > kSwipePixels) dragging();
    swipeFrom_ = -1;
  }
}

void TutorialManager::Dots(int a, int b) {
  if (statusA && a < static_cast<int>(spr.size())) statusA->sprite = spr[a];
  if (statusB && b < static_cast<int>(spr.size())) statusB->sprite = spr[b];
}

void TutorialManager::TipJoystick() {
  inTipJoy = true;
  Show(joystickTip, true);
  Show(ControlTip, false);
  Dots(0, 1);
  Show(btnNext, true);
}

void TutorialManager::TipControl() {
  inTipJoy = false;
  Show(joystickTip, false);
  Show(ControlTip, true);
  Dots(1, 0);
  Show(btnNext, false);
}

void TutorialManager::dragging() {
  if (inTipJoy) TipControl();
  else TipJoystick();
}

// The chosen side loses its block and gains its mark while the other side gets the reverse, so all
// four objects have to change together. The flag is set before StoreSide because StoreSide reads
// it.
void TutorialManager::setJoyLeft() {
  isJoyLeft = true;
  StoreSide();
  Show(panelBlockLeft, false);
  Show(panelBlockRight, true);
  Show(selectedLeft, true);
  Show(selectedRight, false);
}

void TutorialManager::setJoyRight() {
  isJoyLeft = false;
  StoreSide();
  Show(panelBlockLeft, true);
  Show(panelBlockRight, false);
  Show(selectedLeft, false);
  Show(selectedRight, true);
}

void TutorialManager::StoreSide() {
  PlayerPrefs::SetInt(keys::JoyLeft, isJoyLeft ? 0 : 1);
  PlayerPrefs::Save();
  TellBattleScreen(isJoyLeft);
}

// Climbs the parent chain to the topmost object and destroys that, so the whole canvas goes and
// not just this component's object. The mission panel is reached through GUIManager, so that step
// needs nothing from the tutorial being destroyed.
void TutorialManager::Close() {
  GameObject* canvas = gameObject();
  for (Transform* t = transform()->parent(); t; t = t->parent()) canvas = t->gameObject();
  canvas->world().Destroy(canvas);
  ShowMissionPanel();
}

void TutorialManager::clickDone() { Close(); }

void TutorialManager::NeverShowAgain() {
  PlayerPrefs::SetInt(keys::NeverShowAgain, 1);
  PlayerPrefs::Save();
  Close();
}

// ---- SettingCanvasByVex ----

void SettingCanvasByVex::Update() {
  if (JoystickMain && Input::GetMouseButton()) JoystickMain->SetScreenPosition(Input::mousePosition());
}

// ---- BackgroundAutoScale ----

void BackgroundAutoScale::Fit() {
  const SpriteRenderer* sr = GetComponent<SpriteRenderer>();
  if (!sr) return;
  // The reset comes first so that an axis switched off by noneX or noneY ends at 1, and so that a
  // return further down leaves the sprite at its natural size.
  transform()->SetLocalScale({1, 1, 1});
  if (!sr->sprite) return;
  const Camera* cam = Camera::main();
  const Rect r = sr->sprite->localRect();
  const float w = r.width, h = r.height;
  if (!cam || w <= 0 || h <= 0 || Screen::height() <= 0) return;
  const float s = cam->orthographicSize;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  Vector3 scale = transform()->localScale();
  // An orthographic camera sees 2 * s units in height. With s 5, a 1920 by 1080 screen and a 4 by
  // 2 sprite, the view is about 17.78 by 10 units, so x becomes about 4.44 and y becomes 5.
  if (!noneX) scale.x = xWidth = (2 * s / H) * W / w;
  if (!noneY) scale.y = yHeight = 2 * s / h;
  transform()->SetLocalScale(scale);
}

void BackgroundAutoScale::OnEnable() { Fit(); }

void BackgroundAutoScale::Start() { StartCoroutine(FitSoon()); }

// A second fit after a short real-time wait, for a camera, sprite or screen size that was not
// ready when OnEnable ran.
Coroutine BackgroundAutoScale::FitSoon() {
  co_await WaitForSecondsRealtime{0.05f};
  Fit();
}

void BackgroundAutoScale::LateUpdate() {
  if (_update) Fit();
}

}  // namespace game
