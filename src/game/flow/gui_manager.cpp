#include "game/flow/gui_manager.h"

#include <string>
#include <utility>

#include "engine/automation/screen_probe.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/ui_navigation.h"
#include "game/fight/fight_events.h"
#include "game/fight/player_movement.h"
#include "game/flow/ad_manager.h"
#include "game/flow/end_game_script.h"
#include "game/flow/fade_script.h"
#include "game/flow/gui_screen_space.h"
#include "game/flow/listen_order.h"
#include "game/flow/mission_manager.h"
#include "game/flow/mode_catalogue.h"
#include "game/flow/solo_mode_manager.h"
#include "game/show/music_manager.h"
#include "game/show/slow_motion_script.h"
#include "game/state/level_number.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(GUIManager, ENGINE_FIELD(GUIManager, coinText), ENGINE_FIELD(GUIManager, rewards),
                 ENGINE_FIELD(GUIManager, doubleC), ENGINE_FIELD(GUIManager, resur),
                 ENGINE_FIELD(GUIManager, endGameScript), ENGINE_FIELD(GUIManager, pauseGameScript),
                 ENGINE_FIELD(GUIManager, MissionPanel), ENGINE_FIELD(GUIManager, fadeScript),
                 ENGINE_FIELD(GUIManager, modeBoxer), ENGINE_FIELD(GUIManager, EndlessMode),
                 ENGINE_FIELD(GUIManager, TwoPlayerSolo), ENGINE_FIELD(GUIManager, btnJoyLeft),
                 ENGINE_FIELD(GUIManager, btnJoyRight));
ENGINE_METHODS(GUIManager, ENGINE_METHOD(GUIManager, SkipMission), ENGINE_METHOD(GUIManager, click_Pause),
               ENGINE_METHOD(GUIManager, click_UnPause), ENGINE_METHOD(GUIManager, click_Restart),
               ENGINE_METHOD(GUIManager, click_NextLevel), ENGINE_METHOD(GUIManager, click_ToLevels),
               ENGINE_METHOD(GUIManager, ToMainMenu), ENGINE_METHOD(GUIManager, revivePlayer),
               ENGINE_METHOD(GUIManager, changeJoyToLeft), ENGINE_METHOD(GUIManager, changeJoyToRight));

namespace {

float NormalTimeScale() { return SlowMotionScript::Instance ? SlowMotionScript::Instance->timeScale : 1.f; }

void CamNormal() {
  if (SlowMotionScript::Instance) SlowMotionScript::Instance->SetCamNormal();
}

void Show(const Handle<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The battle's music source; a scene may have no music player.
AudioSource* Music() {
  MusicManager* music = MusicManager::Instance;
  return music ? music->admusicBG.get() : nullptr;
}

void StopMusic() {
  if (MusicManager::Instance) MusicManager::Instance->stopMusic();
}

}  // namespace

GUIManager::GUIManager()
    : onLost_(EventChannel<PlayerLost>::Subscribe<&GUIManager::OnPlayerLost>(listen_order::kMatch, this)) {}

void GUIManager::OnPlayerLost(const PlayerLost&) {
  if (Instance.get() == this) OnLose();
}

BattleMode GUIManager::SceneMode() const {
  if (EndlessMode) return BattleMode::Endless;
  if (modeBoxer) return BattleMode::TwoPlayerBoxer;
  if (TwoPlayerSolo) return BattleMode::TwoPlayer;
  return BattleMode::Campaign;
}

void GUIManager::Awake() {
  if (!Instance) Instance = this;
  if (Instance == this) session().mode = SceneMode();
  if (!fadeScript) fadeScript = GetComponentInChildren<FadeScript>(true);
  // The first child stays in the world where it is (the arena's marker of the origin).
  if (transform()->childCount() > 0) transform()->GetChild(0)->SetParent(nullptr, true);
}

void GUIManager::OnDestroy() {
  // Back in the menus: no battle kind until the next battle's flow wakes.
  if (Instance == this) {
    session().mode = BattleMode::None;
    // A world being torn down gets no new system: only one that exists is told.
    if (World* w = World::CurrentOrNull())
      if (UiNavigation* nav = w->GetSystem<UiNavigation>()) nav->SetKeysInPlay(false);
  }
}

void GUIManager::OnEnable() {
  // The panels hide themselves on their first frame; they must be active to have one.
  if (endGameScript) endGameScript->gameObject()->SetActive(true);
  if (pauseGameScript) pauseGameScript->gameObject()->SetActive(true);
  Show(MissionPanel, true);
}

std::string GUIManager::FlowState() {
  if (!Instance) return "";
  if (session().battle.win) return "won";
  if (session().battle.lose) return "lost";
  if (!session().battle.pause) return "running";
  if (session().ui.isJS) return "paused";
  const GUIScreenSpace* hud = GUIScreenSpace::Instance;
  return hud && hud->countingDown ? "countdown" : "opening";
}

void ShowFlowStateToProbes() { engine::ScreenProbe::SetFlowStateProvider(&GUIManager::FlowState); }

void GUIManager::Start() {
  if (btnJoyLeft) {
    joystickIsLeft = PlayerPrefs::GetInt(keys::JoyLeft) != 0;
    setInfoJoy();
  }
  session().battle.win = session().battle.lose = session().battle.boosterStengh = false;
  if (Camera* main = Camera::main()) cam = main->transform();
  session().battle.pause = true;
  StartCoroutine(fadeInOpening());
  // A restart's flag belongs to the battle it restarted, whichever kind: one left set by an
  // endless restart would make the next campaign battle skip its tutorial and missions.
  const bool restarted = std::exchange(session().campaign.replayLevel, false);
  if (EndlessMode) {
    Show(MissionPanel, false);
    StartCoroutine(replaySequence());
  } else if (restarted) {
    Show(MissionPanel, false);
    StartCoroutine(replaySequence());
  } else if (!TwoPlayerSolo) {
    NeverShowAgain = PlayerPrefs::GetInt(keys::NeverShowAgain) == 0;
    if (NeverShowAgain) createTutorial();
  }
  if (TwoPlayerSolo) {
    Show(MissionPanel, false);
    StartCoroutine(replaySequence());
  }
  endMode = false;
  // A level scene loaded without the level list (a tool's or a script's scene load) plays as the
  // level its name says, not as the one launched last: its stars, unlocks and Next follow it.
  std::string mode;
  int level = 0;
  if (!EndlessMode && !TwoPlayerSolo &&
      ModeCatalogue::SplitLevelScene(SceneManager::GetActiveScene().name, mode, level) &&
      (mode != session().campaign.nameMode || std::to_string(level) != session().campaign.nameLevel))
    ModeCatalogue::PrepareLevelLaunch(SceneManager::GetActiveScene().name, ModeCatalogue::Load());
  PlayerPrefs::SetString(keys::ModeContinue, session().campaign.nameMode);
  PlayerPrefs::SetInt(keys::LevelContinue, ParseLevelNumber(session().campaign.nameLevel));
  PlayerPrefs::Save();
  endMode = session().campaign.nameLevel == std::to_string(session().campaign.maxlevel);
  Time::SetTimeScale(0);
}

void GUIManager::Update() {
  // A running fight owns the arrow keys (the second player's stick), Space and Return: they
  // must not walk the focus onto the pause button or press it.
  if (Instance.get() == this)
    UiNavigation::Of(World::Current())
        .SetKeysInPlay(!session().battle.pause && !session().battle.win && !session().battle.lose);
  if (!Input::BackPressed() && !Input::GetKeyDown(KeyCode::Pause)) return;
  if (session().battle.win || session().battle.lose) return;
  GUIScreenSpace* hud = GUIScreenSpace::Instance;
  if (!session().battle.pause && session().ui.isJS) {
    // Only while the pause button is offered: not in the countdown, nor once the battle ends.
    if (hud && hud->btnPause && hud->btnPause->activeInHierarchy()) hud->clickPause();
    return;
  }
  if (!PausePanelShown()) return;
  if (TwoPlayerSolo && SoloModeManager::Instance) SoloModeManager::Instance->click_Resume();
  else click_UnPause();
}

bool GUIManager::PausePanelShown() const {
  if (TwoPlayerSolo) {
    const SoloModeManager* solo = SoloModeManager::Instance;
    return solo && solo->SoloModePauseGame && solo->SoloModePauseGame->activeInHierarchy();
  }
  return pauseGameScript && pauseGameScript->gameObject()->activeInHierarchy();
}

Coroutine GUIManager::fadeInOpening() {
  co_await engine::WaitForSecondsRealtime{0.25f};
  if (fadeScript) fadeScript->loadIn(0.5f);
  Time::SetTimeScale(0);
}

Coroutine GUIManager::replaySequence() {
  co_await engine::WaitForSecondsRealtime{0.5f};
  SkipMission();
}

void GUIManager::SkipMission() {
  // The camera's zoom-in starts the HUD countdown; without the slow-motion controller the
  // countdown starts here.
  if (SlowMotionScript::Instance) SlowMotionScript::Instance->startCamZoom();
  else if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->startCountReady();
  if (MusicManager::Instance) MusicManager::Instance->PlayClip();
}

void GUIManager::offReady() {
  Time::SetTimeScale(NormalTimeScale());
  session().battle.pause = false;
}

void GUIManager::createTutorial() {
  // Without the tutorial the mission panel stays up, so the battle can still be started.
  std::vector<DataError> errors;
  GameObject* tutorial = Resources::LoadPrefab("canvasTutorial", &errors);
  if (!tutorial) {
    Debug::LogWarning("GUIManager: no tutorial \"canvasTutorial\" to show; the mission panel stays up");
    return;
  }
  Instantiate(tutorial);
  Show(MissionPanel, false);
}

void GUIManager::MoveToCamera() {
  if (!cam) return;
  const Vector3 here = transform()->position();
  const Vector3 c = cam->position();
  transform()->SetPosition({c.x, c.y, here.z});
}

void GUIManager::click_Pause() {
  if (AudioSource* music = Music()) music->Pause();
  session().battle.pause = true;
  MoveToCamera();
  if (GUIScreenSpace* hud = GUIScreenSpace::Instance) hud->HidePlayControls();
  if (TwoPlayerSolo) {
    if (SoloModeManager::Instance) SoloModeManager::Instance->clickPause();
  } else if (pauseGameScript) {
    pauseGameScript->gameObject()->SetActive(true);
  }
  Time::SetTimeScale(0);
  CamNormal();
}

void GUIManager::click_UnPause() {
  // Play resumes a paused track; before the countdown has started one there is none to play.
  if (AudioSource* music = Music(); music && music->clip) music->Play();
  session().battle.pause = false;
  Time::SetTimeScale(NormalTimeScale());
  if (!TwoPlayerSolo && pauseGameScript) pauseGameScript->gameObject()->SetActive(false);
  if (GUIScreenSpace* hud = GUIScreenSpace::Instance) {
    Show(hud->GUIPlay, true);
    Show(hud->btnPause, true);
  }
}

void GUIManager::OnLose() {
  if (session().ui.isResur) Show(resur, true);
  Debug::Log("游戏失败！！！");
  if (session().ui.isPlayAD) {
    ADManager::Instance().OpenAd("dj_mfzs");
    session().ui.isPlayAD = false;
  }
  ADManager::Instance().OpenAd("level_fail");
  StopMusic();
  session().battle.pause = true;
  MoveToCamera();
  if (TwoPlayerSolo) {
    Debug::Log("双人模式");
    if (SoloModeManager::Instance) SoloModeManager::Instance->_OnEndGame("1");
  } else {
    Debug::Log("单人模式");
    if (endGameScript) {
      endGameScript->gameObject()->SetActive(true);
      endGameScript->_onLose(EndlessMode);
    }
    if (MissionManager::Instance)
      MissionManager::Instance->_setAllMisssion(false, session().campaign.nameMode, session().campaign.nameLevel);
  }
  CamNormal();
  Time::SetTimeScale(0);
  Show(coinText, false);
  Show(rewards, false);
  Show(doubleC, false);
  if (endGameScript) endGameScript->FitCard();
}

void GUIManager::OnCompleted() {
  StopMusic();
  session().battle.pause = true;
  MoveToCamera();
  if (TwoPlayerSolo) {
    if (SoloModeManager::Instance) SoloModeManager::Instance->_OnEndGame("2");
  } else {
    if (endGameScript) {
      endGameScript->gameObject()->SetActive(true);
      endGameScript->onWin();
      endGameScript->FitCard();
    }
    // All a win earns reaches the file in one save (the missions' judge makes it): the next
    // level or mode opened, the mode's 50 coins, the stars, the missions and their coins. A game
    // killed between two saves would keep a won level with the next one still locked.
    UnlockNextLevel();
    if (endMode) {
      const std::string next = session().campaign.keyModeNext;
      const std::string firstLevel = keys::LevelKey(next, 1);
      Debug::Log("名字------" + std::to_string(PlayerPrefs::GetInt(firstLevel)));
      if (PlayerPrefs::GetInt(firstLevel) == 0) PlayerPrefs::SetInt(firstLevel, 4);
      PlayerPrefs::SetInt(keys::ModeUnlockedKey(next), 1);
      session().wallet.Add(50);
    }
    if (MissionManager::Instance)
      MissionManager::Instance->_setAllMisssion(true, session().campaign.nameMode, session().campaign.nameLevel);
    else session().wallet.UpCoin();
  }
  CamNormal();
  Time::SetTimeScale(0);
}

void GUIManager::UnlockNextLevel() const {
  if (!session().battle.win || endMode) return;
  const std::string key =
      keys::LevelKey(session().campaign.nameMode, ParseLevelNumber(session().campaign.nameLevel) + 1);
  if (PlayerPrefs::GetInt(key) == 0) PlayerPrefs::SetInt(key, 4);
}

void GUIManager::delayLoad_ToLevel2() { StartCoroutine(afterWinUnlock()); }

Coroutine GUIManager::afterWinUnlock() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  UnlockNextLevel();
  PlayerPrefs::Save();
}

void GUIManager::click_Restart() {
  ADManager::Instance().OpenAd("restar_game");
  session().ui.isJS = false;
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
  session().campaign.replayLevel = true;
}

void GUIManager::click_NextLevel() {
  if (fadeScript) fadeScript->loadOut(0.25f);
  StartCoroutine(nextLevel());
}

Coroutine GUIManager::nextLevel() {
  co_await engine::WaitForSecondsRealtime{0.5f};
  if (endMode) {
    const std::string next = session().campaign.keyModeNext;
    // After the last mode (no record of a following mode, or the mode names itself) the
    // campaign is over: back to the mode list.
    if (next.empty() || next == session().campaign.nameMode || !session().campaign.HasMode(next)) {
      Debug::Log("GUIManager: no mode follows \"" + session().campaign.nameMode + "\"; back to the mode list");
      PlayerPrefs::SetInt(keys::ToLevel, 0);
      PlayerPrefs::Save();
      SceneManager::LoadScene(0);
      co_return;
    }
    const MODEINFO& info = session().campaign._MODEINFO(next);
    session().campaign.nameMode = info.keyMode;
    session().campaign.maxlevel = info.maxLevel;
    session().campaign.keyModeNext = info.keyNext;
    session().campaign.nameUI = info.nameUI;
    SceneManager::LoadScene(session().campaign.nameMode + "_1");
    session().campaign.nameLevel = "1";
    session().campaign.replay = false;
    Debug::Log("不过关！！");
  } else {
    const int n = ParseLevelNumber(session().campaign.nameLevel) + 1;
    SceneManager::LoadScene(session().campaign.nameMode + "_" + std::to_string(n));
    session().campaign.nameLevel = std::to_string(n);
    const std::string key = keys::LevelKey(session().campaign.nameMode, n);
    const int state = PlayerPrefs::GetInt(key);
    if (state == 0) {
      PlayerPrefs::SetInt(key, 4);  // saved with the next flush
      session().campaign.replay = false;
    } else {
      session().campaign.replay = state != 4;
    }
    Debug::Log("过关！！");
  }
}

void GUIManager::click_ToLevels() {
  session().ui.isJS = false;
  StopMusic();
  if (fadeScript) fadeScript->loadOut(0.5f);
  StartCoroutine(toLevelList());
}

Coroutine GUIManager::toLevelList() {
  co_await engine::WaitForSecondsRealtime{0.5f};
  UnlockNextLevel();
  PlayerPrefs::SetInt(keys::ToLevel, 1);
  PlayerPrefs::Save();
  SceneManager::LoadScene(0);
}

void GUIManager::ToMainMenu() {
  StopMusic();
  if (fadeScript) fadeScript->loadOut(0.15f);
  StartCoroutine(toMainMenu());
}

Coroutine GUIManager::toMainMenu() {
  co_await engine::WaitForSecondsRealtime{0.25f};
  SceneManager::LoadScene(0);
}

void GUIManager::revivePlayer() {
  if (endGameScript) endGameScript->gameObject()->SetActive(false);
  session().battle.lose = false;
  session().battle.pause = false;
  if (MusicManager::Instance) MusicManager::Instance->playClipBG();
  Time::SetTimeScale(NormalTimeScale());
  if (PlayerMovement::Instance) PlayerMovement::Instance->revivePlayer();
}

void GUIManager::changeJoyToLeft() {
  if (joystickIsLeft) return;
  joystickIsLeft = true;
  PlayerPrefs::SetInt(keys::JoyLeft, 1);
  PlayerPrefs::Save();
  setInfoJoy();
}

void GUIManager::changeJoyToRight() {
  if (!joystickIsLeft) return;
  joystickIsLeft = false;
  PlayerPrefs::SetInt(keys::JoyLeft, 0);
  PlayerPrefs::Save();
  setInfoJoy();
}

void GUIManager::setInfoJoy() {
  if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->changeToLeft(!joystickIsLeft);
  Show(btnJoyLeft, !joystickIsLeft);
  Show(btnJoyRight, joystickIsLeft);
}

}  // namespace game
