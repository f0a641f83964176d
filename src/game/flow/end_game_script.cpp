#include "game/flow/end_game_script.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/flow/ad_manager.h"
#include "game/flow/card_stack.h"
#include "game/flow/endless_mode_manager.h"
#include "game/flow/gui_manager.h"
#include "game/flow/gui_screen_space.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(EndGameScript, ENGINE_FIELD(EndGameScript, doubleC), ENGINE_FIELD(EndGameScript, titleLose),
                 ENGINE_FIELD(EndGameScript, titleWin), ENGINE_FIELD(EndGameScript, btnNextLevel),
                 ENGINE_FIELD(EndGameScript, endgameNormal), ENGINE_FIELD(EndGameScript, endLessModeGo),
                 ENGINE_FIELD(EndGameScript, txtBestkill), ENGINE_FIELD(EndGameScript, txtCurrentkill));
ENGINE_COMPONENT(PauseGameScript, ENGINE_FIELD(PauseGameScript, panelBlockModeEndless),
                 ENGINE_FIELD(PauseGameScript, blockItem));
ENGINE_COMPONENT(Resur);
ENGINE_METHODS(Resur, ENGINE_METHOD(Resur, Resu));

namespace {

void Show(const Handle<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void EndGameScript::Start() { gameObject()->SetActive(false); }

void EndGameScript::onWin() {
  session().ui.isJS = false;
  Debug::Log("游戏胜利！");
  if (GUIManager::Instance) GUIManager::Instance->delayLoad_ToLevel2();
  ADManager::Instance().OpenAd("level_win");
  if (session().ui.isPlayAD) {
    ADManager::Instance().OpenAd("dj_mfzs");
    session().ui.isPlayAD = false;
  }
  if (GUIScreenSpace* hud = GUIScreenSpace::Instance) hud->HidePlayControls();
  Show(titleWin, true);
  Show(titleLose, false);
  Show(btnNextLevel, true);
  Show(endgameNormal, true);
  Show(endLessModeGo, false);
  // A loss hid the coin displays; after a revive the win shows them again.
  if (GUIManager* flow = GUIManager::Instance) {
    Show(flow->coinText, true);
    Show(flow->rewards, true);
  }
  if (session().ui.isReadyDouble) Show(doubleC, true);
}

void EndGameScript::_onLose(bool endless) {
  session().ui.isJS = false;
  if (GUIScreenSpace* hud = GUIScreenSpace::Instance) hud->HidePlayControls();
  if (endless) {
    Show(endgameNormal, false);
    Show(endLessModeGo, true);
    // The card's title stood at VICTORY! (the scene's default) over a run that ended in a fall.
    Show(titleLose, true);
    Show(titleWin, false);
    getBestKill();
  } else {
    Show(endgameNormal, true);
    Show(endLessModeGo, false);
    Show(titleLose, true);
    Show(titleWin, false);
    Show(btnNextLevel, false);
  }
}

void EndGameScript::FitCard() {
  if (CardStack* stack = gameObject()->GetComponentInChildren<CardStack>(true)) stack->Layout();
}

void EndGameScript::getBestKill() {
  const int count = EndlessModeManager::Instance_ ? EndlessModeManager::Instance_->count : 0;
  int best = PlayerPrefs::GetInt(keys::BestKill);
  if (best < count) {
    PlayerPrefs::SetInt(keys::BestKill, count);
    PlayerPrefs::Save();
    best = count;
  }
  if (txtBestkill) txtBestkill->text = std::to_string(best);
  if (txtCurrentkill) txtCurrentkill->text = std::to_string(count);
}

void PauseGameScript::Awake() { Instance = this; }

void PauseGameScript::Start() {
  state = session().endless();
  Show(panelBlockModeEndless, state);
  if (state)
    for (auto& block : blockItem) Show(block, false);
  gameObject()->SetActive(false);
}

void PauseGameScript::setStateBlock(bool noHealth, bool noStrength, bool noKill) {
  if (state) return;
  const bool flags[3] = {noHealth, noStrength, noKill};
  for (size_t i = 0; i < blockItem.size() && i < 3; ++i) Show(blockItem[i], flags[i]);
}

void Resur::Awake() { instance = this; }

void Resur::Start() {
  if (GameObject* player = GameObject::FindGameObjectWithTag("Player")) p = player->GetComponent<HealthScript>();
  // The panels may already have hidden themselves: look below the roots, hidden or not.
  auto below = [](const char* root, const char* path) -> GameObject* {
    GameObject* r = GameObject::Find(root);
    Transform* t = r ? r->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  };
  g = below("GUI_", "panelEndgame");
  g2 = below("GUI_", "Canvas/GUIPlay");
  resur = below("GUI_", "panelEndgame/Image");
}

void Resur::Resu() {
  if (p && p->movement) p->movement->SetEnabled(true);
  session().battle.lose = false;
  Show(g, false);
  session().battle.pause = false;
  Show(g2, true);
  if (p) {
    p->deathed = false;
    p->resetDame();  // damage 0, and the damage tint cleared with it
  }
  Show(resur, false);
  if (GUIManager::Instance) GUIManager::Instance->click_UnPause();
  session().battle.boosterStengh = true;
}

}  // namespace game
