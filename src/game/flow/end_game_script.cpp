/*
 * Switches what the player sees when a battle ends or halts. onWin and _onLose pick the titles,
 * buttons and stars of the end panel, and Update then keeps its card and the revive offer from
 * standing up together. Resu takes a loss back: it clears the session's flags, heals the player
 * and swaps the end panel for the play HUD. The end and pause panels hide themselves in Start, so
 * they have to be active when the scene loads.
 */
#include "game/flow/end_game_script.h"

#include <algorithm>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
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
                 ENGINE_FIELD(EndGameScript, txtBestkill), ENGINE_FIELD(EndGameScript, txtCurrentkill),
                 ENGINE_FIELD(EndGameScript, card), ENGINE_FIELD(EndGameScript, reviveOffer),
                 ENGINE_FIELD(EndGameScript, starsRow), ENGINE_FIELD(EndGameScript, buttonRow),
                 ENGINE_FIELD(EndGameScript, buttonGap));
ENGINE_COMPONENT(StarPop, ENGINE_FIELD(StarPop, seconds), ENGINE_FIELD(StarPop, onShow));
ENGINE_COMPONENT(PauseGameScript, ENGINE_FIELD(PauseGameScript, panelBlockModeEndless),
                 ENGINE_FIELD(PauseGameScript, blockItem));
ENGINE_COMPONENT(Resur);
ENGINE_METHODS(Resur, ENGINE_METHOD(Resur, Resu));

namespace {

void Show(const Handle<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// onWin and _onLose switch only the panel's parts, so showing this object again is left to other
// code.
void EndGameScript::Start() { gameObject()->SetActive(false); }

void EndGameScript::Update() {
  if (!card) return;
  const bool offer = reviveOffer && reviveOffer->activeSelf();
  // Equal states mean both cards are up or both are down, and the end card is then set opposite to
  // the offer. Otherwise nothing is written.
  if (card->activeSelf() == offer) card->SetActive(!offer);
}

void EndGameScript::onWin() {
  session().ui.isJS = false;
  Debug::Log("游戏胜利！");
  if (GUIManager::Instance) GUIManager::Instance->delayLoad_ToLevel2();
  ADManager::Instance().OpenAd("level_win");
  // isPlayAD is a request for one extra video: it is cleared here, so the next win opens none
  // unless the flag is raised again.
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
  Show(starsRow, true);
  Show(card, true);
  // A loss hid the coin displays; after a revive the win shows them again.
  if (GUIManager* flow = GUIManager::Instance) {
    Show(flow->coinText, true);
    Show(flow->rewards, true);
  }
  if (session().ui.isReadyDouble) Show(doubleC, true);
}

// Both branches set the titles and the stars outright instead of relying on what the scene or an
// earlier result left showing.
void EndGameScript::_onLose(bool endless) {
  session().ui.isJS = false;
  if (GUIScreenSpace* hud = GUIScreenSpace::Instance) hud->HidePlayControls();
  if (endless) {
    Show(endgameNormal, false);
    Show(endLessModeGo, true);
    // The card's title stood at VICTORY! (the scene's default) over a run that ended in a fall.
    Show(titleLose, true);
    Show(titleWin, false);
    Show(starsRow, false);
    getBestKill();
  } else {
    Show(endgameNormal, true);
    Show(endLessModeGo, false);
    Show(titleLose, true);
    Show(titleWin, false);
    Show(btnNextLevel, false);
    Show(starsRow, false);
  }
  // The offer comes up with the panel: the card waits under it.
  if (card && reviveOffer && reviveOffer->activeSelf()) card->SetActive(false);
}

void EndGameScript::FitCard() {
  if (CardStack* stack = gameObject()->GetComponentInChildren<CardStack>(true)) stack->Layout();
  // A loss hides NEXT: the buttons left close up around the card's middle.
  float width = 0;
  int shown = 0;
  for (const auto& b : buttonRow)
    if (b && b->activeSelf())
      if (const auto* rt = b->GetComponent<RectTransform>()) width += rt->sizeDelta.x, ++shown;
  if (shown == 0) return;
  // The row's left edge, with the row centred on x = 0. Two buttons 200 wide with a gap of 40 take
  // 440, so x starts at -220 and their centres land at -120 and 120.
  float x = -(width + buttonGap * static_cast<float>(shown - 1)) / 2;
  for (const auto& b : buttonRow) {
    if (!b || !b->activeSelf()) continue;
    auto* rt = b->GetComponent<RectTransform>();
    if (!rt) continue;
    const Vector2 size = rt->sizeDelta;
    const float y = rt->anchoredPosition.y;
    // The buttons are pivoted at their bottom centre.
    rt->anchoredPosition = {x + size.x / 2, y};
    x += size.x + buttonGap;
  }
}

// EndlessModeManager also saves the record during the run, so best may already equal count here,
// and the write is then skipped. Without that manager the count reads 0.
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

void StarPop::OnEnable() {
  if (onShow) Play(0.1f);
}

// Restarts the pop even if one is running. The zero scale keeps the star unseen while the delay
// runs down.
void StarPop::Play(float after) {
  wait_ = after;
  t_ = 0;
  playing_ = true;
  transform()->SetLocalScale({0, 0, 1});
}

void StarPop::Update() {
  if (!playing_) return;
  // Real time: the end panel stops the game's clock.
  const float dt = Time::unscaledDeltaTime();
  if (wait_ > 0) {
    // The frame that uses up the delay only ends it; growth begins on the next frame, from t_ = 0.
    wait_ -= dt;
    return;
  }
  t_ += dt;
  // Capped at 1 so that the last frame lands exactly on full size. With 0.45 s the peak of 1.3
  // comes at 0.27 s, and k = 0.8 gives 1.3 - 0.15 = 1.15 on the way back.
  const float k = std::min(t_ / seconds, 1.f);
  // Grows past its size, then settles: 0 -> 1.3 -> 1.
  const float s = k < 0.6f ? 1.3f * (k / 0.6f) : 1.3f - 0.3f * ((k - 0.6f) / 0.4f);
  transform()->SetLocalScale({s, s, 1});
  if (k >= 1) playing_ = false;
}

// Registered before Start hides the panel, so that other code can still reach it through Instance.
void PauseGameScript::Awake() { Instance = this; }

void PauseGameScript::Start() {
  state = session().endless();
  Show(panelBlockModeEndless, state);
  if (state)
    for (auto& block : blockItem) Show(block, false);
  gameObject()->SetActive(false);
}

// Endless scenes keep the covers as Start left them. Elsewhere a true flag shows the cover at its
// index, and the loop stops at the shorter list, so a scene may have fewer than three covers.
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
    // A missing root or child gives null, which Show ignores.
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
  // While lose is set, EnemiesManager declares no win and EndlessModeManager brings no enemy in,
  // so it has to fall before the fight resumes.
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
