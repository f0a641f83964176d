/*
 * Fills the level list and the continue panel from the stored progress and launches the battle the
 * player picks. LevelManager hands each ButtonLevel its number and mode, and the button turns the
 * stored state into stars, a lock or an open level. A click fades the menu out, and a coroutine
 * writes the choice into the session with PrepareLaunch, waits, then loads the scene named after
 * mode and level. ContinueScript takes the same path for the next level to play, and the battle's
 * captions are read back from that session.
 */
#include "game/flow/level_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/font.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/ad_manager.h"
#include "game/flow/menu_button.h"
#include "game/flow/mode_catalogue.h"
#include "game/flow/select_mode_manager.h"
#include "game/flow/start_manager.h"
#include "game/show/music_manager.h"
#include "game/state/game_speed.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(ButtonLevel, ENGINE_FIELD(ButtonLevel, font), ENGINE_FIELD(ButtonLevel, currentLevel),
                 ENGINE_FIELD(ButtonLevel, key), ENGINE_FIELD(ButtonLevel, sprStar),
                 ENGINE_FIELD(ButtonLevel, panelBlock), ENGINE_FIELD(ButtonLevel, txtInfo),
                 ENGINE_FIELD(ButtonLevel, btnLevel), ENGINE_FIELD(ButtonLevel, levelCompleted));
ENGINE_COMPONENT(LevelManager, ENGINE_FIELD(LevelManager, key), ENGINE_FIELD(LevelManager, btnLevels),
                 ENGINE_FIELD(LevelManager, Title), ENGINE_FIELD(LevelManager, nameUI),
                 ENGINE_FIELD(LevelManager, maxLevel));
ENGINE_COMPONENT(ContinueScript, ENGINE_FIELD(ContinueScript, txtInfo), ENGINE_FIELD(ContinueScript, txtbestKIll),
                 ENGINE_FIELD(ContinueScript, btnContinue));
ENGINE_COMPONENT(AutoSetInfoLevel, ENGINE_FIELD(AutoSetInfoLevel, txtMode), ENGINE_FIELD(AutoSetInfoLevel, txtLevel));
ENGINE_COMPONENT(AutoTakeTotalStar);

// The menu buttons' calls into ContinueScript (MenuButton).
void DeclareContinueScriptMenuCalls() {
  // Makes "ContinueScript.OnClickContinue" a name that MenuButton::Find can resolve; this has to
  // run before a button with that call is pressed.
  MenuButton::RegisterAll<ContinueScript>("ContinueScript", {MENU_CALL(ContinueScript, OnClickContinue)});
}

// The session carries these values across the scene change, so both launches call this before
// LoadScene. The campaign's maxlevel is not among them; ContinueScript::Launch sets it itself.
void PrepareLaunch(const std::string& modeKey, int level, const MODEINFO& record, bool replay) {
  session().campaign.nameMode = modeKey;
  session().campaign.nameLevel = std::to_string(level);
  session().campaign.keyModeNext = record.keyNext;
  session().campaign.nameUI = record.nameUI;
  session().campaign.replay = replay;
  session().battle.speedVelocity = StoredGameSpeed();
}

// ---- ButtonLevel ----

void ButtonLevel::Awake() {
  btnLevel = GetComponent<Button>();
  if (txtInfo && font) txtInfo->font = font;
  // The listener keeps a handle and tests it at the click, so the callback does not rely on a raw
  // pointer to this component.
  Handle<ButtonLevel> self(this);
  if (btnLevel)
    btnLevel->onClick.AddListener([self] {
      if (self) self->OnClickButton();
    });
}

// The stored number is a state, not just a star count: 0 is locked, 4 is open but never won, and
// other values are the stars won. A stored 2 opens the button, lights two stars and sets
// levelCompleted, which Launch later passes on as the replay flag.
void ButtonLevel::_LoadInfo(int level, const std::string& modeKey) {
  key = modeKey;
  currentLevel = level;
  if (txtInfo) txtInfo->text = std::to_string(level);
  levelCompleted = false;
  const int v = PlayerPrefs::GetInt(keys::LevelKey(key, level));
  if (v == 4) {
    State_Stars(true);
    // State_Stars(true) has just enabled every star image, so the colouring must come second; with
    // 0 it switches them all off again.
    setColorStars(0);
  } else if (v == 0) {
    State_Stars(false);
  } else {
    levelCompleted = true;
    State_Stars(true);
    setColorStars(v);
  }
}

void ButtonLevel::State_Stars(bool open) {
  for (const Handle<Image>& s : sprStar)
    if (s) s->SetEnabled(open);
  if (panelBlock) panelBlock->SetActive(!open);
  if (btnLevel) btnLevel->interactable = open;
}

void ButtonLevel::setColorStars(int n) {
  // Star k lights from k + 1 stars on. With n = 2, indexes 0 and 1 pass (2 >= 1, 2 >= 2) and index
  // 2 fails (2 >= 3).
  for (size_t k = 0; k < sprStar.size(); ++k)
    if (sprStar[k]) sprStar[k]->SetEnabled(n >= static_cast<int>(k) + 1);
}

void ButtonLevel::OnClickButton() {
  if (StartManager::Instance) {
    StartManager::Instance->offAll();
    StartManager::Instance->fade_LoadOut(0.5f);
  }
  StartCoroutine(Launch());
  ADManager::Instance().OpenAd("game_in");
}

Coroutine ButtonLevel::Launch() {
  if (MusicManager::Instance) MusicManager::Instance->stopMusic();
  // With no SelectModeManager a default record is used and the launch still goes on, because the
  // scene name needs only key and currentLevel.
  const MODEINFO record = SelectModeManager::Instance ? SelectModeManager::Instance->GetInfoMode(key) : MODEINFO{};
  PrepareLaunch(key, currentLevel, record, levelCompleted);
  // Key "Classic" and level 3 give "Classic_3", the form that ModeCatalogue::SplitLevelScene takes
  // apart.
  const std::string scene = key + "_" + std::to_string(currentLevel);
  // The same half second is passed to fade_LoadOut at the click, so keep the two numbers together
  // when changing either.
  co_await engine::WaitForSecondsRealtime{0.5f};
  SceneManager::LoadScene(scene);
}

// ---- LevelManager ----

void LevelManager::OnDestroy() {
  // Another LevelManager may have put itself into Instance in its own Awake; the comparison keeps
  // this one from clearing that newer entry.
  if (Instance.get() == this) Instance = nullptr;
}

void LevelManager::_setInfo(const MODEINFO& record) {
  key = record.keyMode;
  maxLevel = record.maxLevel;
  nameUI = record.nameUI;
  // A button's place in the list decides its level, so an empty entry still uses up its number.
  // With maxLevel 10, index 9 (level 10) is shown and index 10 is hidden.
  for (size_t i = 0; i < btnLevels.size(); ++i) {
    ButtonLevel* b = btnLevels[i];
    if (!b) continue;
    b->_LoadInfo(static_cast<int>(i) + 1, key);
    b->gameObject()->SetActive(static_cast<int>(i) < maxLevel);
  }
  if (Title) Title->text = nameUI;
}

// ---- ContinueScript ----

void ContinueScript::Start() {
  modeName = PlayerPrefs::GetString(keys::ModeContinue);
  levelName = PlayerPrefs::GetInt(keys::LevelContinue);
  bestkill = PlayerPrefs::GetInt(keys::BestKill);
  // An empty stored mode means there is nothing to continue; the button is then disabled and the
  // caption shows the fallback text.
  continueLevel = !modeName.empty();
  // Not the battle played last (a won level would be played again) but the next to play.
  if (continueLevel) {
    // Load() returns by value, so the conditional yields a temporary vector in both cases, and the
    // const reference keeps it alive to the end of the block.
    const std::vector<MODEINFO>& catalogue =
        session().campaign.MODEINFOS.empty() ? ModeCatalogue::Load() : session().campaign.MODEINFOS;
    // A stored level still in state 4 is returned as it is. Otherwise the search goes on from the
    // following level, wrapping round the catalogue, to the first one in state 4, 1 or 2. With
    // none left, the stored level comes back.
    const ModeCatalogue::LevelRef next = ModeCatalogue::NextLevelToPlay(catalogue, modeName, levelName);
    modeName = next.mode;
    levelName = next.level;
  }
  if (engine::Button* b = btnContinue.get()) b->interactable = continueLevel;
  if (txtInfo) {
    if (continueLevel) {
      const MODEINFO record =
          SelectModeManager::Instance ? SelectModeManager::Instance->GetInfoMode(modeName) : MODEINFO{};
      txtInfo->text = "< " + record.nameUI + " " + std::to_string(levelName) + " >";
    } else {
      txtInfo->text = "< An Optional >";
    }
  }
  if (txtbestKIll) txtbestKIll->text = "< best kill = " + std::to_string(bestkill) + " >";
}

void ContinueScript::OnClickContinue() {
  // MenuButton::Press does not look at interactable, so the call itself has to refuse when there
  // is nothing to continue.
  if (!continueLevel) return;
  if (StartManager::Instance) {
    StartManager::Instance->offAll();
    StartManager::Instance->fade_LoadOut(0.5f);
  }
  StartCoroutine(Launch());
}

Coroutine ContinueScript::Launch() {
  if (MusicManager::Instance) MusicManager::Instance->stopMusic();
  const MODEINFO record = SelectModeManager::Instance ? SelectModeManager::Instance->GetInfoMode(modeName) : MODEINFO{};
  session().campaign.maxlevel = record.maxLevel;
  PrepareLaunch(modeName, levelName, record, false);
  const std::string scene = modeName + "_" + std::to_string(levelName);
  co_await engine::WaitForSecondsRealtime{0.5f};
  SceneManager::LoadScene(scene);
}

// ---- AutoSetInfoLevel, AutoTakeTotalStar ----

void AutoSetInfoLevel::Start() {
  const std::string name = session().campaign._MODEINFO(session().campaign.nameMode).nameUI;
  for (const Handle<Text>& t : txtMode)
    if (t) t->text = name + " " + session().campaign.nameLevel;
  for (const Handle<Text>& t : txtLevel)
    if (t) t->text = "Level " + session().campaign.nameLevel;
}

void AutoTakeTotalStar::Start() {
  bttnMode.clear();
  int total = 0;
  for (ButtonMode* b : GetComponentsInChildren<ButtonMode>(true)) {
    bttnMode.emplace_back(b);
    total += b->numStarActive;
  }
  // The sum replaces the old total instead of adding to it, so a second run does not count stars
  // twice. It reads numStarActive, which each ButtonMode must have filled in before this point.
  session().wallet.totalStar = total;
  session().wallet.UpTotalStar();
}

}  // namespace game
