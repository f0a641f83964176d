#include "game/flow/solo_mode_manager.h"

#include "game/show/music_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/flow/gui_manager.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(SoloModeManager, RAGBRAWL_FIELD(SoloModeManager, guiMan),
                   RAGBRAWL_FIELD(SoloModeManager, SoloModeEndgame), RAGBRAWL_FIELD(SoloModeManager, SoloModePauseGame),
                   RAGBRAWL_FIELD(SoloModeManager, txtTitle));
RAGBRAWL_METHODS(SoloModeManager, RAGBRAWL_METHOD(SoloModeManager, click_Resume),
                 RAGBRAWL_METHOD(SoloModeManager, click_Retry), RAGBRAWL_METHOD(SoloModeManager, click_Reset),
                 RAGBRAWL_METHOD(SoloModeManager, click_Menu));

RAGBRAWL_COMPONENT(Multiplayer, RAGBRAWL_FIELD(Multiplayer, GUIMultiplayer), RAGBRAWL_FIELD(Multiplayer, GUIVersus),
                   RAGBRAWL_FIELD(Multiplayer, panelBlock));
RAGBRAWL_METHODS(Multiplayer, RAGBRAWL_METHOD(Multiplayer, clickMultiplayer),
                 RAGBRAWL_METHOD(Multiplayer, back_multiplayer), RAGBRAWL_METHOD(Multiplayer, clickVersus),
                 RAGBRAWL_METHOD(Multiplayer, back_versus), RAGBRAWL_METHOD(Multiplayer, click_classic),
                 RAGBRAWL_METHOD(Multiplayer, click_Boxer));

namespace {

void Show(const Handle<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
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
  if (txtTitle) txtTitle->text = "player " + numberPlayer + " win !";
  Show(SoloModePauseGame, false);
  Show(SoloModeEndgame, true);
}

void SoloModeManager::click_Retry() {
  Show(SoloModeEndgame, false);
  if (GUIManager* f = flow()) f->click_Restart();
}

void SoloModeManager::click_Reset() { click_Retry(); }

void SoloModeManager::click_Menu() {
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
