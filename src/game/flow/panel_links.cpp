// The battle's and the menu's controllers behind PanelLinks, for the links nobody replaced.
#include "game/flow/panel_links.h"

#include "engine/core/debug.h"
#include "game/flow/booster_manager.h"
#include "game/flow/end_game_script.h"
#include "game/flow/gui_manager.h"
#include "game/flow/mission_manager.h"
#include "game/state/session.h"

namespace game {

namespace {
// Calls fn on the live controller, or says that `who` found none.
template <class T, class Fn>
void OnInstance(const engine::Handle<T>& instance, const char* who, const char* what, Fn fn) {
  if (T* t = instance.get()) return fn(*t);
  engine::Debug::LogError(std::string(who) + ": there is nothing in this scene to " + what);
}
}  // namespace

void PanelLinks::UnPause(const char* who) {
  if (unPause) return unPause();
  OnInstance(GUIManager::Instance, who, "resume the battle", [](GUIManager& g) { g.click_UnPause(); });
}

void PanelLinks::UseSkill() {
  if (useSkill) return useSkill();
  session().usedSkill = true;
}

void PanelLinks::HideBoosters(const char* who) {
  if (hideBoosters) return hideBoosters();
  OnInstance(HideBT::instance, who, "hide the booster bar", [](HideBT& h) { h.Hide(); });
}

void PanelLinks::DoubleCoin(const char* who) {
  if (doubleCoin) return doubleCoin();
  OnInstance(MissionManager::Instance, who, "pay the mission coins again", [](MissionManager& m) { m.DoubleCoin(); });
}

void PanelLinks::Revive(const char* who) {
  if (revive) return revive();
  OnInstance(Resur::instance, who, "revive the player", [](Resur& r) { r.Resu(); });
}

}  // namespace game
