/*
 * Runs the menu as a set of panels, of which the handlers show one and hide the others by hand, so
 * each new panel has to be hidden by every handler that can leave it. Awake prepares the stored
 * settings and latches whether to open on the level list; Start then shows the first panel and
 * settles the star total. From there menu buttons and the back key drive the same handlers, the
 * back key through StepBack, which picks the handler from the panel now showing. Arena buttons
 * first ask OfferArena, then hide their panels and leave the scene through the LoadArena
 * coroutine.
 */
#include "game/flow/start_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/local_date.h"
#include "engine/time/time.h"
#include "game/flow/android_manager.h"
#include "game/flow/fade_script.h"
#include "game/flow/level_manager.h"
#include "game/flow/menu_button.h"
#include "game/flow/select_mode_manager.h"
#include "game/show/effect_fade_camera.h"
#include "game/show/music_and_sound_man.h"
#include "game/show/music_manager.h"
#include "game/state/game_speed.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

// The panels and the fade are registered as fields; loadLevel and firstTimePlayGame are left out
// because Awake works out both from the prefs.
ENGINE_COMPONENT(StartManager, ENGINE_FIELD(StartManager, GUIStart), ENGINE_FIELD(StartManager, GUISelectMode),
                 ENGINE_FIELD(StartManager, GUISelect), ENGINE_FIELD(StartManager, GUIContinue),
                 ENGINE_FIELD(StartManager, GUIComingSoon), ENGINE_FIELD(StartManager, GUIExit),
                 ENGINE_FIELD(StartManager, GUIOptions), ENGINE_FIELD(StartManager, GUIBoosters),
                 ENGINE_FIELD(StartManager, GUIMultiplayer), ENGINE_FIELD(StartManager, fade));
ENGINE_COMPONENT(Init);
ENGINE_COMPONENT(DontDestroyOnLoadScript);

// The menu buttons' calls into StartManager (MenuButton).
void DeclareStartManagerMenuCalls() {
  // Handlers are registered under their exact names, so renaming a method also changes the name it
  // is registered by. GoBack stands in for StepBack, whose bool result only Update uses.
  MenuButton::RegisterAll<StartManager>("StartManager", {MENU_CALL(StartManager, one_player),
                                                         MENU_CALL(StartManager, click_Back_Continue),
                                                         MENU_CALL(StartManager, activeSelectMode),
                                                         MENU_CALL(StartManager, modeMan_back),
                                                         MENU_CALL(StartManager, activeLevelManager),
                                                         MENU_CALL(StartManager, levelMan_clickBack),
                                                         MENU_CALL(StartManager, click_EndlessMode),
                                                         MENU_CALL(StartManager, click_2Player),
                                                         MENU_CALL(StartManager, click_2PlayerBoxer),
                                                         MENU_CALL(StartManager, click_Sandbox),
                                                         MENU_CALL(StartManager, click_Multiplayer),
                                                         MENU_CALL(StartManager, click_Back_Multiplayer),
                                                         MENU_CALL(StartManager, click_Exit),
                                                         MENU_CALL(StartManager, click_Yes_Exit),
                                                         MENU_CALL(StartManager, click_No_Exit),
                                                         MENU_CALL(StartManager, click_Options),
                                                         MENU_CALL(StartManager, click_Back_Options),
                                                         MENU_CALL(StartManager, click_Boosters),
                                                         MENU_CALL(StartManager, clik_Back_Boosters),
                                                         MENU_CALL(StartManager, click_ComingSoon),
                                                         MENU_CALL(StartManager, click_Back_ComingSoon),
                                                         MENU_CALL(StartManager, OnGame),
                                                         MENU_CALL(StartManager, GoBack)});
}

bool StartManager::WriteFirstRunDefaults() {
  // Newer than the first run of many players: on unless they switched it off.
  if (!PlayerPrefs::HasKey(keys::HealthBars)) PlayerPrefs::SetInt(keys::HealthBars, 1);
  // The marker decides everything below: once it is 1 the batch is skipped, so a returning
  // player's coins, boosters and unlocks are not reset at each menu visit.
  if (PlayerPrefs::GetInt(keys::FirstTimePlayGame) == 1) return false;
  const Date today = LocalDate::Today();
  PlayerPrefs::SetInt(keys::FirstTimePlayGame, 1);
  PlayerPrefs::SetInt(keys::LevelKey("Classic", 1), 4);
  PlayerPrefs::SetInt(keys::Coin, 100);
  PlayerPrefs::SetInt(keys::Music, 1);
  PlayerPrefs::SetInt(keys::Sound, 1);
  PlayerPrefs::SetInt(keys::Vibration, 0);
  PlayerPrefs::SetInt(keys::BoosterHealth, 1);
  PlayerPrefs::SetInt(keys::BoosterStrength, 1);
  PlayerPrefs::SetInt(keys::BoosterKill, 1);
  // The day and month of the first run are stored together with a day count of 1, so the first day
  // already counts as one.
  PlayerPrefs::SetInt(keys::DayLate, today.day);
  PlayerPrefs::SetInt(keys::MonthLate, today.month);
  PlayerPrefs::SetInt(keys::DayCount, 1);
  PlayerPrefs::SetFloat(keys::GameSpeed, 0.6f);
  // Taken after the 0.6 is stored, so the session's speed comes from the new setting and not from
  // what was there before.
  session().battle.speedVelocity = StoredGameSpeed();
  PlayerPrefs::SetInt(keys::ModeUnlockedKey("Classic"), 1);
  PlayerPrefs::SetInt(keys::WatchAdNum, 5);
  // One flush covers the batch, the first-run marker included.
  PlayerPrefs::Save();
  return true;
}

void StartManager::Awake() {
  Instance = this;
  Time::SetTimeScale(1);
  // Latched here because Start sets the pref back to 0; the member keeps the answer for this
  // menu's lifetime.
  loadLevel = PlayerPrefs::GetInt(keys::ToLevel) == 1;
  firstTimePlayGame = WriteFirstRunDefaults();
  // Comes after the defaults, so on a first run the 100 coins are already stored when the wallet
  // is asked.
  session().wallet.GetCoin();
}

void StartManager::OnDestroy() {
  // Cleared only while it still points here: if another menu's Awake has already taken Instance
  // over, the old one's destruction must not wipe it.
  if (Instance.get() == this) Instance = nullptr;
}

void StartManager::Start() {
  // The dialogs and side panels start hidden on both paths, whatever state the scene left them in;
  // the branch below decides between title and level list.
  Show(GUIBoosters, false);
  Show(GUIComingSoon, false);
  Show(GUIContinue, false);
  Show(GUIExit, false);
  Show(GUIOptions, false);
  Show(GUIMultiplayer, false);
  if (!loadLevel) {
    Show(GUIStart, true);
    Show(GUISelectMode, false);
    Show(GUISelect, false);
    fade_LoadIn(1);
  } else {
    // The list is given the info of the session's current mode before its panel is shown. If
    // either manager is absent this is skipped and the panel still opens.
    if (LevelManager::Instance && SelectModeManager::Instance)
      LevelManager::Instance->_setInfo(SelectModeManager::Instance->GetInfoMode(session().campaign.nameMode));
    activeLevelManager();
    // The request is used up once: without this the next visit to the menu would open the level
    // list again instead of the title.
    PlayerPrefs::SetInt(keys::ToLevel, 0);
    PlayerPrefs::Save();
  }
  if (MusicAndSoundMan::Instance) MusicAndSoundMan::Instance->changeInfo();
  if (MusicManager::Instance) MusicManager::Instance->playClipBG();
  // The stored total must be in the session before RecountStars, which compares its own sum with
  // it to decide whether anything needs updating.
  session().wallet.totalStar = PlayerPrefs::GetInt(keys::TotalStar);
  RecountStars();
}

// The stored total is refreshed when the mode list opens; a level won since then must count on
// the leaderboards at once, not only after the player next opens that list.
void StartManager::RecountStars() {
  // An empty catalogue would sum to 0 and overwrite a real total, so nothing is counted until
  // there are modes.
  if (session().campaign.MODEINFOS.empty()) return;
  int total = 0;
  for (const MODEINFO& m : session().campaign.MODEINFOS) total += StarsWonInMode(m.keyMode, m.maxLevel);
  // No update when the sum agrees. For example, a stored 12 with modes worth 9 and 3 stops here,
  // while 9 and 5 goes on to store 14.
  if (total == session().wallet.totalStar) return;
  session().wallet.totalStar = total;
  session().wallet.UpTotalStar();
}

void StartManager::Update() {
  // The press is marked as used only when StepBack closed something; on the title it returns false
  // and the press stays available to the exit flow.
  if (Input::BackPressed() && StepBack()) Input::UseBackPress();  // the title shown by it does not take it too
}

void StartManager::Show(GameObject* panel, bool shown) {
  // A panel the scene did not assign is skipped, so callers need no check of their own.
  if (panel) panel->SetActive(shown);
}

void StartManager::fade_LoadIn(float seconds) {
  if (fade) fade->loadIn(seconds);
}

void StartManager::fade_LoadOut(float seconds) {
  if (fade) fade->loadOut(seconds);
}

void StartManager::Slide(int point) {
  if (EffectFadeCamera::Instance) EffectFadeCamera::Instance->PlayEffect(point);
}

void StartManager::one_player() {
  fade_LoadIn(0.25f);
  Slide(0);
  Show(GUIContinue, true);
  Show(GUIStart, false);
}

void StartManager::click_Back_Continue() {
  fade_LoadIn(0.25f);
  Slide(1);
  Show(GUIContinue, false);
  Show(GUIStart, true);
}

void StartManager::activeSelectMode() {
  // Puts time back to normal speed on each opening of the mode list, including a return from the
  // level list, since levelMan_clickBack leads here.
  Time::SetTimeScale(1);
  Show(GUIContinue, false);
  Show(GUIStart, false);
  Show(GUISelect, false);
  Show(GUISelectMode, true);
  fade_LoadIn(0.25f);
  Slide(0);
}

void StartManager::modeMan_back() {
  Show(GUIStart, false);
  Show(GUISelectMode, false);
  // Reuses the forward step to show the continue panel, with its fade and slide.
  one_player();
}

void StartManager::activeLevelManager() {
  Show(GUIContinue, false);
  Show(GUISelectMode, false);
  Show(GUIStart, false);
  Show(GUISelect, true);
  fade_LoadIn(0.25f);
  Slide(1);
}

namespace {

bool InBuildList(const std::string& scene) {
  // The name must match exactly, spaces and case included: "2 Player" and "2PlayerBoxer" are
  // spelled differently.
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
    if (SceneManager::SceneNameAt(i) == scene) return true;
  return false;
}

}  // namespace

// An arena this build does not ship yet opens the coming-soon dialog instead of leaving the
// player on a faded, empty title.
bool StartManager::OfferArena(const char* scene) {
  if (InBuildList(scene)) return true;
  Debug::LogWarning(std::string("the arena \"") + scene + "\" is not in this build: coming soon");
  Show(GUIStart, false);
  Show(GUIContinue, false);
  Show(GUIMultiplayer, false);
  Show(GUIComingSoon, true);
  return false;
}

// The pointer is kept across the wait, so the name must outlive it; the callers pass string
// literals. A temporary string's c_str() would dangle by the time of the load.
Coroutine StartManager::LoadArena(const char* scene) {
  if (MusicManager::Instance) MusicManager::Instance->stopMusic();
  // Real time, so the wait ends even when the time scale is 0.
  co_await engine::WaitForSecondsRealtime{0.25f};
  SceneManager::LoadScene(scene);
}

void StartManager::click_EndlessMode() {
  // Asked before any fade or hiding, so a refusal leaves just the dialog to deal with.
  if (!OfferArena("EndlessMode")) return;
  fade_LoadIn(0.5f);
  Slide(1);
  Show(GUIStart, false);
  Show(GUIContinue, false);
  StartCoroutine(LoadArena("EndlessMode"));
}

void StartManager::click_2Player() {
  if (!OfferArena("2 Player")) return;
  fade_LoadIn(0.25f);
  Slide(1);
  Show(GUIStart, false);
  Show(GUIContinue, false);
  Show(GUIMultiplayer, false);
  StartCoroutine(LoadArena("2 Player"));
}

void StartManager::click_2PlayerBoxer() {
  if (!OfferArena("2PlayerBoxer")) return;
  fade_LoadIn(0.25f);
  Slide(1);
  Show(GUIStart, false);
  Show(GUIContinue, false);
  Show(GUIMultiplayer, false);
  StartCoroutine(LoadArena("2PlayerBoxer"));
}

void StartManager::click_Sandbox() {
  if (!OfferArena("Sandbox")) return;
  fade_LoadIn(0.25f);
  Slide(1);
  Show(GUIStart, false);
  Show(GUIContinue, false);
  StartCoroutine(LoadArena("Sandbox"));
}

// The two-player choice (sticks or boxers) sits over the title.
void StartManager::click_Multiplayer() {
  Show(GUIMultiplayer, true);
  Show(GUIComingSoon, false);
  Show(GUIStart, false);
}

void StartManager::click_Back_Multiplayer() {
  Show(GUIMultiplayer, false);
  Show(GUIStart, true);
}

// The dialogs over the title hide it while they are open: the title's own back-key handler (the
// exit flow) then stays out of their way, and Escape closes only the dialog.
void StartManager::click_Exit() {
  Show(GUIExit, true);
  Show(GUIComingSoon, false);
  Show(GUIStart, false);
}

void StartManager::click_Yes_Exit() { Device::Quit(); }

void StartManager::click_No_Exit() {
  Show(GUIExit, false);
  Show(GUIComingSoon, false);
  Show(GUIStart, true);
}

void StartManager::click_Options() {
  Show(GUIOptions, true);
  Show(GUIComingSoon, false);
  Show(GUIStart, false);
}

void StartManager::click_Back_Options() {
  fade_LoadIn(0.25f);
  Slide(1);
  Show(GUIOptions, false);
  Show(GUIStart, true);
  Show(GUIComingSoon, false);
}

void StartManager::click_Boosters() {
  fade_LoadIn(0.25f);
  Slide(1);
  Show(GUIBoosters, true);
  Show(GUIComingSoon, false);
  Show(GUIStart, false);
}

void StartManager::clik_Back_Boosters() {
  fade_LoadIn(0.25f);
  Slide(0);
  Show(GUIBoosters, false);
  Show(GUIComingSoon, false);
  Show(GUIStart, true);
}

// Leaves the panel beneath as it is; click_Back_ComingSoon relies on that to tell whether the mode
// list was open.
void StartManager::click_ComingSoon() { Show(GUIComingSoon, true); }

// Back goes to where the notice was opened: the mode list's "more modes" leaves the player on
// the mode list, an arena this build lacks on the title. Showing the title under a mode list
// that stays up would leave two panels shown and both taking presses.
void StartManager::click_Back_ComingSoon() {
  Show(GUIComingSoon, false);
  if (GUISelectMode && GUISelectMode->activeSelf()) return;
  fade_LoadIn(0.25f);
  Slide(1);
  Show(GUIContinue, false);
  Show(GUIStart, true);
}

// Hides the title alone; other panels keep their state.
void StartManager::offAll() { Show(GUIStart, false); }

void StartManager::OnGame() {
  Debug::LogError("lalalallal");
  AndroidManager::ShowOppoGame();
}

namespace {
// Looks at the whole hierarchy, so a panel that is switched on under a hidden parent does not
// catch the back key.
bool Shown(GameObject* panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

void StartManager::GoBack() { StepBack(); }

// Takes one step per call. From the level list, the first call opens the modes, the second the
// continue panel, the third the title, and the fourth returns false. The order of the tests
// matters because the coming-soon notice can lie over the mode list: it must close first, or the
// list would go away underneath it.
bool StartManager::StepBack() {
  // The topmost panel first: the overlays, then the chain level list -> modes -> continue -> title.
  if (Shown(GUIExit)) click_No_Exit();
  else if (Shown(GUIComingSoon)) click_Back_ComingSoon();
  else if (Shown(GUIMultiplayer)) click_Back_Multiplayer();
  else if (Shown(GUIOptions)) click_Back_Options();
  else if (Shown(GUIBoosters)) clik_Back_Boosters();
  else if (Shown(GUISelect)) levelMan_clickBack();
  else if (Shown(GUISelectMode)) modeMan_back();
  else if (Shown(GUIContinue)) click_Back_Continue();
  // On the title the exit flow takes the key (Back, on the title panel).
  else return false;
  return true;
}

void Init::Start() { session().ui.isJS = false; }

void DontDestroyOnLoadScript::Awake() { gameObject()->world().DontDestroyOnLoad(gameObject()); }

}  // namespace game
