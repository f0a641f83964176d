/*
 * Drives the battle's on-screen layer from fight events and a per-frame clock. The start-zoom
 * event shows the controls and launches the countdown coroutine, which marks play as live, starts
 * the music, tells GUIManager to end its waiting phase and reveals the pause button. Update then
 * advances the timer until the shared session reports a win, loss or pause. A defeat event raises
 * the result banner and a revive event restores the controls, both only on the object held in
 * Instance. The small components at the end poll a label or act on being enabled.
 */
#include "game/flow/gui_screen_space.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/fight/fight_events.h"
#include "game/flow/ad_manager.h"
#include "game/flow/gui_manager.h"
#include "game/flow/listen_order.h"
#include "game/flow/online/online_session.h"
#include "game/flow/solo_mode_manager.h"
#include "game/show/countdown_ready_effect.h"
#include "game/show/music_manager.h"
#include "game/show/skill_text_manager.h"
#include "game/show/slow_motion_script.h"
#include "game/show/text_coin_manager.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(GUIScreenSpace, ENGINE_FIELD(GUIScreenSpace, txtTime), ENGINE_FIELD(GUIScreenSpace, txtCoin),
                 ENGINE_FIELD(GUIScreenSpace, coinBadge), ENGINE_FIELD(GUIScreenSpace, countdownready),
                 ENGINE_FIELD(GUIScreenSpace, panelWin_Lose), ENGINE_FIELD(GUIScreenSpace, GUIPlay),
                 ENGINE_FIELD(GUIScreenSpace, btnPause), ENGINE_FIELD(GUIScreenSpace, CanvasPlayerSecond),
                 ENGINE_FIELD(GUIScreenSpace, canvasJoyLeft), ENGINE_FIELD(GUIScreenSpace, canvasJoyRight));
ENGINE_METHODS(GUIScreenSpace, ENGINE_METHOD(GUIScreenSpace, clickPause));
ENGINE_COMPONENT(BG, ENGINE_FIELD(BG, go), ENGINE_FIELD(BG, go2));
ENGINE_COMPONENT(WinP, ENGINE_FIELD(WinP, ima1), ENGINE_FIELD(WinP, ima2));
ENGINE_COMPONENT(Skip);

// The subscriptions exist from construction, before Awake has chosen the Instance, which is why
// each handler compares itself with Instance before acting.
GUIScreenSpace::GUIScreenSpace()
    : onDefeated_(EventChannel<PlayerDefeated>::Subscribe<&GUIScreenSpace::OnPlayerDefeated>(listen_order::kHud, this)),
      onRevived_(EventChannel<FighterRevived>::Subscribe<&GUIScreenSpace::OnFighterRevived>(listen_order::kHud, this)),
      onStartZoom_(
          EventChannel<StartZoomBegan>::Subscribe<&GUIScreenSpace::OnStartZoomBegan>(listen_order::kHud, this)) {}

void GUIScreenSpace::OnPlayerDefeated(const PlayerDefeated&) {
  if (Instance.get() != this) return;
  // With two players a defeat is announced as the other side's victory, so the banner reads
  // "Player 1 win !"; otherwise it reads "LOSE!".
  if (session().twoPlayer()) setTextSoloMode("1");
  else setTextOnLose();
  if (btnPause) btnPause->SetActive(false);
}

void GUIScreenSpace::HidePlayControls() {
  if (GUIPlay) GUIPlay->SetActive(false);
  if (btnPause) btnPause->SetActive(false);
}

void GUIScreenSpace::OnFighterRevived(const FighterRevived&) {
  if (Instance.get() == this && GUIPlay) GUIPlay->SetActive(true);
}

void GUIScreenSpace::OnStartZoomBegan(const StartZoomBegan&) {
  if (Instance.get() == this) startCountReady();
}

void GUIScreenSpace::Awake() {
  // The first HUD to wake keeps the role; a later one leaves Instance alone, and its event
  // handlers then do nothing.
  if (!Instance) Instance = this;
  timer = 0;
  setCoin(session().wallet.coin);
  if (GUIPlay) GUIPlay->SetActive(false);
  // Derived from the scene reference, so later code can use CanvasPlayerSecond after testing
  // twoPlayer alone.
  twoPlayer = static_cast<bool>(CanvasPlayerSecond);
  if (btnPause) btnPause->SetActive(false);
}

void GUIScreenSpace::Start() {
  // Read here and not in Awake because GUIManager writes the session's mode while waking, and
  // Start comes after that.
  endLessMode = session().endless();
  if (endLessMode) {
    if (txtCoin) txtCoin->gameObject()->SetActive(false);
    if (coinBadge) coinBadge->SetActive(false);  // an empty frame would be left in the corner
    if (Transform* title = transform()->Find("GUIPlay/txtTitle")) {
      // The caption is found by its path under this object; if the path or its Text is missing,
      // the caption stays as the scene has it.
      txtTitleTime = title->gameObject()->GetComponent<Text>();
      if (txtTitleTime) txtTitleTime->text = "kill :";
    }
  }
  if (twoPlayer) CanvasPlayerSecond->SetActive(false);
}

void GUIScreenSpace::Update() {
  // The endless arena has no clock: timer stays at 0 and txtTime is left free for the kill count,
  // which arrives through setTextTime.
  if (endLessMode) return;
  if (session().battle.win || session().battle.lose || session().battle.pause) return;
  timer += Time::deltaTime();
  // Only whole elapsed seconds are shown: a timer of 12.9 displays 12.
  setTextTime(static_cast<int>(std::trunc(timer)));
}

void GUIScreenSpace::startCountReady() {
  // The label's object is switched on before the coroutine writes its first step into it.
  if (countdownready) countdownready->gameObject()->SetActive(true);
  if (GUIPlay) GUIPlay->SetActive(true);
  if (twoPlayer) CanvasPlayerSecond->SetActive(true);
  countingDown = true;
  StartCoroutine(countdown());
}

Coroutine GUIScreenSpace::countdown() {
  for (const char* step : {"3", "2", "1", "GO!"}) {
    if (countdownready) countdownready->setText(step);
    // Waits in real time, so a frozen game clock cannot stall it. Four steps of one second each
    // mean play opens about 4 seconds after the start, once "GO!" has had its own second.
    co_await engine::WaitForSecondsRealtime{1.f};
  }
  // From here the battle is handed over: session flag and music first, then the countdown label is
  // hidden, and only then is GUIManager told through offReady.
  session().ui.isJS = true;
  if (MusicManager::Instance) MusicManager::Instance->playClipBG();
  countingDown = false;
  if (SlowMotionScript::Instance) SlowMotionScript::Instance->camstart = false;
  if (countdownready) {
    if (countdownready->txtNumber) countdownready->txtNumber->gameObject()->SetActive(false);
    countdownready->gameObject()->SetActive(false);
  }
  if (GUIManager::Instance) GUIManager::Instance->offReady();
  // An online battle cannot pause: the other side plays on.
  if (btnPause && !OnlineSession::Current()) btnPause->SetActive(true);
}

void GUIScreenSpace::clickPause() {
  ADManager::Instance().OpenAd("pause");
  if (GUIManager::Instance) GUIManager::Instance->click_Pause();
}

void GUIScreenSpace::setTextTime(int n) {
  if (txtTime) txtTime->text = " " + std::to_string(n);
}

void GUIScreenSpace::setCoin(int n) {
  if (txtCoin) txtCoin->text = std::to_string(n);
}

void GUIScreenSpace::setCoin() { setCoin(session().wallet.coin); }

// Compares the exact timer, not the displayed number, and the limit itself counts. With a limit of
// 60, 60.0 passes, but 60.4 fails although the screen shows 60.
bool GUIScreenSpace::checkCompleteInSeconds(int limit) const { return timer <= static_cast<float>(limit); }

void GUIScreenSpace::setTextOnWin_Lose(const std::string& text) {
  // The banner is the last word: the hit texts still up would be drawn into it.
  if (SkillTextManager::Instance) SkillTextManager::Instance->HideAll();
  if (TextCoinManager::Instance) TextCoinManager::Instance->HideAll();
  if (panelWin_Lose) {
    // The banner object is activated before its text is set, the same order the countdown label
    // gets.
    panelWin_Lose->gameObject()->SetActive(true);
    panelWin_Lose->setText(text);
  }
}
void GUIScreenSpace::setTextOnWin() { setTextOnWin_Lose("WIN!"); }
void GUIScreenSpace::setTextOnLose() { setTextOnWin_Lose("LOSE!"); }
void GUIScreenSpace::setTextSoloMode(const std::string& player) { setTextOnWin_Lose("Player " + player + " win !"); }

void GUIScreenSpace::changeToLeft(bool state) {
  // Without a left layout nothing is switched, so the right one is never hidden with no
  // replacement. Otherwise exactly one of the two is active.
  if (!canvasJoyLeft) return;
  canvasJoyLeft->SetActive(state);
  if (canvasJoyRight) canvasJoyRight->SetActive(!state);
}

void BG::Update() {
  // p is a one-shot latch: the first frame that finds "GO!" hides go2 and clears p, and later
  // frames return at once.
  if (!p || !go || go->text != "GO!") return;
  if (go2) go2->SetActive(false);
  p = false;
}

// The watched Text must sit on this same object; when there is none, Update returns early.
void WinP::Awake() { t = GetComponent<Text>(); }

void WinP::Update() {
  if (!t) return;
  if (t->text == "player 1 win !") {
    if (ima1) ima1->SetActive(true);
  } else if (t->text == "player 2 win !") {
    if (ima2) ima2->SetActive(true);
  }
}

// Being enabled is itself the trigger, so each further activation calls clickVersus again.
void Skip::OnEnable() {
  if (Multiplayer::Instance) Multiplayer::Instance->clickVersus();
}

}  // namespace game
