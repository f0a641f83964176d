#include "game/flow/solo_mode_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/flow/duel_rounds.h"
#include "game/flow/gui_manager.h"
#include "game/flow/online/online_session.h"
#include "game/show/music_manager.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(SoloModeManager, ENGINE_FIELD(SoloModeManager, guiMan), ENGINE_FIELD(SoloModeManager, SoloModeEndgame),
                 ENGINE_FIELD(SoloModeManager, SoloModePauseGame), ENGINE_FIELD(SoloModeManager, txtTitle));
ENGINE_METHODS(SoloModeManager, ENGINE_METHOD(SoloModeManager, click_Resume),
               ENGINE_METHOD(SoloModeManager, click_Retry), ENGINE_METHOD(SoloModeManager, click_Reset),
               ENGINE_METHOD(SoloModeManager, click_Menu));

ENGINE_COMPONENT(Multiplayer, ENGINE_FIELD(Multiplayer, GUIMultiplayer), ENGINE_FIELD(Multiplayer, GUIVersus),
                 ENGINE_FIELD(Multiplayer, panelBlock));
ENGINE_METHODS(Multiplayer, ENGINE_METHOD(Multiplayer, clickMultiplayer), ENGINE_METHOD(Multiplayer, back_multiplayer),
               ENGINE_METHOD(Multiplayer, clickVersus), ENGINE_METHOD(Multiplayer, back_versus),
               ENGINE_METHOD(Multiplayer, click_classic), ENGINE_METHOD(Multiplayer, click_Boxer));

namespace {

void Show(const Handle<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// An online battle under way: the end panel's buttons speak to it.
OnlineSession* Online() {
  OnlineSession* s = OnlineSession::Current();
  return s && s->battleRunning() ? s : nullptr;
}

}  // namespace

// ---- SoloModeManager ----

void SoloModeManager::Start() {
  if (!Instance) Instance = this;
  Show(SoloModeEndgame, false);
}

GUIManager* SoloModeManager::flow() const { return guiMan ? guiMan.get() : GUIManager::Instance.get(); }

void SoloModeManager::clickPause() { Show(SoloModePauseGame, true); }

void SoloModeManager::click_Resume() {
  Show(SoloModePauseGame, false);
  if (GUIManager* f = flow()) f->click_UnPause();
}

void SoloModeManager::_OnEndGame(const std::string& numberPlayer) {
  session().duel.winner = numberPlayer == "1" ? 1 : 2;
  // A round of a longer match: the next round loads instead of the end panel.
  if (DuelRounds* rounds = DuelRounds::Instance.get(); rounds && rounds->RoundOver(session().duel.winner)) return;
  if (txtTitle) txtTitle->text = "player " + numberPlayer + " win !";
  Show(SoloModePauseGame, false);
  Show(SoloModeEndgame, true);
  if (OnlineSession* online = Online(); online && SoloModeEndgame) {
    // Online its MENU and AGAIN are this player's to click (the rest of the screen stays the
    // battle's); the battle's replay is kept on its own, so the panel's save row goes.
    online->AllowPressesOn(SoloModeEndgame.get());
    if (Transform* row = SoloModeEndgame->transform()->Find("Card/Replay")) row->gameObject()->SetActive(false);
  }
}

void SoloModeManager::click_Retry() {
  // Online AGAIN asks for the rematch both must ask for; the panel stays until it starts.
  if (OnlineSession* online = Online()) return online->RequestRematch();
  Show(SoloModeEndgame, false);
  if (GUIManager* f = flow()) f->click_Restart();
}

void SoloModeManager::click_Reset() { click_Retry(); }

void SoloModeManager::click_Menu() {
  // Online MENU leaves the game, the opponent told.
  if (OnlineSession* online = Online()) return online->Leave();
  Show(SoloModeEndgame, false);
  if (GUIManager* f = flow()) f->ToMainMenu();
}

// ---- Multiplayer ----

void Multiplayer::Start() {
  Instance = this;
  Show(GUIMultiplayer, false);
  Show(GUIVersus, false);
  Show(panelBlock, false);
}

void Multiplayer::clickMultiplayer() { Show(GUIMultiplayer, true); }
void Multiplayer::back_multiplayer() { Show(GUIMultiplayer, false); }
void Multiplayer::clickVersus() { Show(GUIVersus, true); }
void Multiplayer::back_versus() { Show(GUIVersus, false); }
void Multiplayer::click_classic() { loadArena("2 Player"); }
void Multiplayer::click_Boxer() { loadArena("2PlayerBoxer"); }

// A second tap while the first load waits would queue a second load.
void Multiplayer::loadArena(const char* scene) {
  if (loading_) return;
  loading_ = true;
  Show(panelBlock, true);
  if (MusicManager::Instance) MusicManager::Instance->stopMusic();
  StartCoroutine(loadAfterDelay(scene));
}

Coroutine Multiplayer::loadAfterDelay(std::string scene) {
  co_await engine::WaitForSecondsRealtime{kLoadDelaySeconds};
  SceneManager::LoadScene(scene);
}

}  // namespace game
