/*
 * Asks for confirmation before the game quits. A back press hands over to the platform's own exit
 * dialog where there is one, and otherwise opens an advert and the exit panel, whose two buttons
 * either quit or hide it. Sta::backNum links the two components: opening raises it and both
 * answers set it back to zero.
 */
#include "platform/exit_flow.h"

#include "economy/sta.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "platform/ad_manager.h"
#include "platform/android_manager.h"

namespace game {

using engine::Input;
using engine::KeyCode;

RAGBRAWL_COMPONENT(Back);
RAGBRAWL_COMPONENT(Exit, RAGBRAWL_FIELD(Exit, panel), RAGBRAWL_FIELD(Exit, btnYes), RAGBRAWL_FIELD(Exit, btnNo));

void Back::Start() {
  engine::GameObject* ca = engine::GameObject::FindWithTag("Ca");
  engine::Transform* exit = ca ? ca->transform()->Find("PanelExit") : nullptr;
  panel = exit ? exit->gameObject() : nullptr;
  // Only logged: ShowPanel checks the handle, so a back press without a panel still counts but
  // shows nothing.
  if (!panel) engine::Debug::LogError("Back on \"" + gameObject()->name + "\": no \"PanelExit\" under an object tagged \"Ca\"");
}

void Back::ShowPanel() {
  engine::Debug::Log("fanhui");
  if (engine::GameObject* p = panel.get()) p->SetActive(true);
}

void Back::Update() {
  if (Input::BackPressed()) {
    if (AndroidManager::IsSupportExit()) {
      AndroidManager::OpenExitGame();
    } else {
      ADManager::Instance().OpenAd("exit_game");
      ShowPanel();
    }
    Sta::backNum += 1;
  }
  // Runs after the back check, so a back press in the same frame has already raised the count and
  // Space does not open the panel a second time.
  if (Input::GetKeyDown(KeyCode::Space) && Sta::backNum == 0) {
    ShowPanel();
    Sta::backNum += 1;
  }
}

void Exit::Awake() {
  // Climbs to the topmost parent so that the whole tree around the panel is kept across scene
  // loads.
  engine::Transform* root = transform();
  while (root->parent()) root = root->parent();
  engine::DontDestroyOnLoad(root->gameObject());
  if (engine::Button* b = btnYes.get()) b->onClick.AddListener([this] { OnYes(); });
  if (engine::Button* b = btnNo.get()) b->onClick.AddListener([this] { OnNo(); });
}

void Exit::OnYes() {
  Sta::backNum = 0;
  AndroidManager::ApplicationExit();
  engine::Device::Quit();
}

void Exit::OnNo() {
  Sta::backNum = 0;
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

}  // namespace game
