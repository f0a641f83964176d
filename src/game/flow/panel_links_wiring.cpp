// The ad panels reach the level flow, the boosters and the missions through PanelLinks; the
// battle side fills the links in here (FillPanelLinks), once, before any scene loads.
#include "game/flow/booster_manager.h"
#include "game/flow/end_game_script.h"
#include "game/flow/gui_manager.h"
#include "game/flow/mission_manager.h"
#include "game/flow/panel_links.h"
#include "game/state/session.h"

namespace game {

void FillPanelLinks() {
  PanelLinks::unPause = [] {
    if (GUIManager::Instance) GUIManager::Instance->click_UnPause();
  };
  PanelLinks::useSkill = [] { session().usedSkill = true; };
  PanelLinks::hideBoosters = [] {
    if (HideBT::instance) HideBT::instance->Hide();
  };
  PanelLinks::doubleCoin = [] {
    if (MissionManager::Instance) MissionManager::Instance->DoubleCoin();
  };
  PanelLinks::revive = [] {
    if (Resur::instance) Resur::instance->Resu();
  };
}

}  // namespace game
