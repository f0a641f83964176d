#include "game/flow/exit_flow.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/ui/ui_navigation.h"
#include "game/flow/ad_manager.h"
#include "game/flow/android_manager.h"
#include "game/state/session.h"

namespace game {

using engine::Input;
using engine::KeyCode;

ENGINE_COMPONENT(Back);
ENGINE_COMPONENT(Exit, ENGINE_FIELD(Exit, panel), ENGINE_FIELD(Exit, btnYes), ENGINE_FIELD(Exit, btnNo));

void Back::Start() { FindPanel(); }

// The home screen makes the "Ca" root on its own first frame, which may come after this one's:
// a panel not found yet is looked for again when the key asks for it.
void Back::FindPanel() {
  engine::GameObject* ca = engine::GameObject::FindWithTag("Ca");
  engine::Transform* exit = ca ? ca->transform()->Find("PanelExit") : nullptr;
  panel = exit ? exit->gameObject() : nullptr;
}

void Back::ShowPanel() {
  engine::Debug::Log("fanhui");
  if (!panel) FindPanel();
  if (engine::GameObject* p = panel.get()) p->SetActive(true);
  else
    engine::Debug::LogError("Back on \"" + gameObject()->name + "\": no \"PanelExit\" under an object tagged \"Ca\"");
}

bool Back::SpacePressesAButton() const {
  // The focus presses only while its frame is shown; after a tap hides it Space falls to the panel.
  const engine::UiNavigation* nav = gameObject()->world().GetSystem<engine::UiNavigation>();
  return nav && nav->focusShown() && nav->focused();
}

void Back::Update() {
  if (Input::BackPressed()) {
    if (AndroidManager::IsSupportExit()) {
      AndroidManager::OpenExitGame();
    } else {
      ADManager::Instance().OpenAd("exit_game");
      ShowPanel();
    }
    session().ui.backNum += 1;
    Input::UseBackPress();  // one press, one answer: nothing under the title goes back too
  }
  // Space is also the key that presses the focused button: it opens the panel only when it
  // presses none, so one press never does both.
  if (Input::GetKeyDown(KeyCode::Space) && session().ui.backNum == 0 && !SpacePressesAButton()) {
    ShowPanel();
    session().ui.backNum += 1;
    Input::UseBackPress();  // one press, one answer: nothing under the title goes back too
  }
}

void Exit::Awake() {
  engine::Transform* root = transform();
  while (root->parent()) root = root->parent();
  engine::DontDestroyOnLoad(root->gameObject());
  if (engine::Button* b = btnYes.get()) b->onClick.AddListener([this] { OnYes(); });
  if (engine::Button* b = btnNo.get()) b->onClick.AddListener([this] { OnNo(); });
}

void Exit::OnYes() {
  session().ui.backNum = 0;
  AndroidManager::ApplicationExit();
  engine::Device::Quit();
}

void Exit::OnNo() {
  session().ui.backNum = 0;
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

}  // namespace game
