/*
 * Runs the list of game modes: counts the stars won, shows modes as locked or open, sells the
 * locked ones for coins and passes an open one on to the level list. SelectModeManager prepares
 * the mode records in Awake and gives them to the session's campaign; Start then fills the buttons
 * in the same order. A tap on a locked mode either flashes a refusal or has the manager ask first,
 * and ConfirmBuy calls back into ButtonMode::Buy. Unlocks and level states live in PlayerPrefs,
 * while the coins are read from the session's wallet.
 */
#include "game/flow/select_mode_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/level_manager.h"
#include "game/flow/menu_button.h"
#include "game/flow/mode_catalogue.h"
#include "game/flow/start_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(ButtonMode, ENGINE_FIELD(ButtonMode, coinBZ), ENGINE_FIELD(ButtonMode, key),
                 ENGINE_FIELD(ButtonMode, info), ENGINE_FIELD(ButtonMode, numStarActive),
                 ENGINE_FIELD(ButtonMode, bttnMode), ENGINE_FIELD(ButtonMode, bttnUnlock),
                 ENGINE_FIELD(ButtonMode, txtPriceUnlock), ENGINE_FIELD(ButtonMode, imgUnlock),
                 ENGINE_FIELD(ButtonMode, priceUnlock), ENGINE_FIELD(ButtonMode, colors),
                 ENGINE_FIELD(ButtonMode, unlocked), ENGINE_FIELD(ButtonMode, txtTitle),
                 ENGINE_FIELD(ButtonMode, imageMap), ENGINE_FIELD(ButtonMode, maxLevel),
                 ENGINE_FIELD(ButtonMode, nameUI));
ENGINE_COMPONENT(SelectModeManager, ENGINE_FIELD(SelectModeManager, bttnMode),
                 ENGINE_FIELD(SelectModeManager, catalogue), ENGINE_FIELD(SelectModeManager, buyPanel),
                 ENGINE_FIELD(SelectModeManager, celebratePanel), ENGINE_FIELD(SelectModeManager, buyQuestion),
                 ENGINE_FIELD(SelectModeManager, buyBalance), ENGINE_FIELD(SelectModeManager, celebrateText));
ENGINE_COMPONENT(SelectModeScript, ENGINE_FIELD(SelectModeScript, txtCoin));

// The menu buttons' calls into ButtonMode (MenuButton).
void DeclareButtonModeMenuCalls() {
  MenuButton::RegisterAll<ButtonMode>("ButtonMode",
                                      {MENU_CALL(ButtonMode, OnClickButton), MENU_CALL(ButtonMode, onClick_bttnUnlock),
                                       MENU_CALL(ButtonMode, DismissCoinBZ)});
  MenuButton::RegisterAll<SelectModeManager>(
      "SelectModeManager",
      {MENU_CALL(SelectModeManager, ConfirmBuy), MENU_CALL(SelectModeManager, CancelBuy),
       MENU_CALL(SelectModeManager, CloseCelebration), MENU_CALL(SelectModeManager, PlayCelebrated)});
}

// ---- ButtonMode ----

void ButtonMode::Awake() {
  Handle<ButtonMode> self(this);
  if (bttnUnlock)
    bttnUnlock->onClick.AddListener([self] {
      if (self) self->onClick_bttnUnlock();
    });
}

void ButtonMode::TitleColour(int entry) {
  if (txtTitle && entry < static_cast<int>(colors.size())) txtTitle->color = colors[entry];
}

// The key is set before the star count and the unlock lookup because both read it. With 20 levels
// and 7 stars won the label reads "7/60", three stars to a level.
void ButtonMode::_SETUP(const MODEINFO& record) {
  CURmodeInfo = record;
  key = record.keyMode;
  if (imageMap && record.imageMode) imageMap->sprite = record.imageMode;
  priceUnlock = record.price;
  maxLevel = record.maxLevel;
  nameUI = record.nameUI;
  if (txtPriceUnlock) txtPriceUnlock->text = std::to_string(priceUnlock);
  const int stars = getTotalNumStarMode(maxLevel);
  if (info) info->text = std::to_string(stars) + "/" + std::to_string(maxLevel * 3);
  unlocked = PlayerPrefs::GetInt(keys::ModeUnlockedKey(key)) == 1;
  SetStatus(unlocked);
  if (txtTitle) txtTitle->text = nameUI;
  TitleColour(unlocked ? 0 : 1);
}

// Levels count from 1. The stored value is a level state, not a star count, so StarsOfLevelState
// turns it into stars before adding.
int StarsWonInMode(const std::string& modeKey, int levelCount) {
  int sum = 0;
  for (int level = 1; level <= levelCount; ++level)
    sum += keys::StarsOfLevelState(PlayerPrefs::GetInt(keys::LevelKey(modeKey, level)));
  return sum;
}

int ButtonMode::getTotalNumStarMode(int levelCount) {
  numStarActive = StarsWonInMode(key, levelCount);
  return numStarActive;
}

void ButtonMode::SetStatus(bool open) {
  if (bttnMode) bttnMode->interactable = open;
  if (bttnUnlock) bttnUnlock->gameObject()->SetActive(!open);
  if (txtPriceUnlock) txtPriceUnlock->gameObject()->SetActive(!open);
  if (imgUnlock) imgUnlock->SetActive(!open);
}

void ButtonMode::OnClickButton() {
  if (!unlocked) return;  // a locked mode's button is disabled; a script click must not open it either
  // The mode's level count and record are handed over before activeLevelManager runs, so what it
  // brings up can already use them.
  session().campaign.maxlevel = maxLevel;
  if (LevelManager::Instance) LevelManager::Instance->_setInfo(CURmodeInfo);
  if (StartManager::Instance) StartManager::Instance->activeLevelManager();
}

bool ButtonMode::checkUnlocked() const { return session().wallet.coin >= priceUnlock; }

void ButtonMode::onClick_bttnUnlock() {
  if (unlocked) return;
  // With 300 coins and a price of 500 the refusal flashes and nothing is asked; with exactly 500
  // the purchase goes ahead.
  if (!checkUnlocked()) {
    Debug::Log("Khong du tien unlock mode");
    StartCoroutine(FlashCoinBZ());
    return;
  }
  // A purchase is asked first; without the question's panel it goes through at once.
  if (SelectModeManager::Instance && SelectModeManager::Instance->buyPanel) SelectModeManager::Instance->AskToBuy(this);
  else Buy();
}

bool ButtonMode::Buy() {
  // An open mode reports success without being charged again, so a repeated call costs nothing.
  if (unlocked) return true;
  if (!checkUnlocked()) return false;  // the coins went elsewhere while the question was up
  // The price and the open mode in one save: never paid without the mode.
  session().wallet.Add(-static_cast<long long>(priceUnlock));
  PlayerPrefs::SetInt(keys::ModeUnlockedKey(key), 1);
  PlayerPrefs::SetInt(keys::LevelKey(key, 1), 4);
  session().wallet.UpCoin();
  if (SelectModeScript::Instance) SelectModeScript::Instance->setCoin(session().wallet.coin);
  unlocked = true;
  TitleColour(0);
  SetStatus(true);
  return true;
}

// Up until dismissed or 2 s have passed: half a second was gone before it could be read.
Coroutine ButtonMode::FlashCoinBZ() {
  Debug::Log("buzu");
  // Each flash takes a number, and only the latest may hide the object. Refused at 0 s and again
  // at 1.5 s, the first timer wakes at 2 s holding 1 against 2 and leaves it up; the second hides
  // it at 3.5 s.
  const int mine = ++flashes_;
  if (coinBZ) coinBZ->SetActive(true);
  co_await WaitForSecondsRealtime{2.f};
  if (coinBZ && mine == flashes_) coinBZ->SetActive(false);
}

void ButtonMode::DismissCoinBZ() {
  // Moving the number on makes a timer still waiting find a mismatch and do nothing.
  ++flashes_;
  if (coinBZ) coinBZ->SetActive(false);
}

// ---- SelectModeManager ----

namespace {

void ShowPanel(const Handle<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const Handle<Text>& t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void SelectModeManager::AskToBuy(ButtonMode* mode) {
  if (!mode) return;
  asking_.Reset(mode);
  SetText(buyQuestion, "Unlock " + mode->nameUI + " for " + std::to_string(mode->priceUnlock) + "?");
  SetText(buyBalance, "You have " + std::to_string(session().wallet.coin) + " coins");
  ShowPanel(celebratePanel, false);
  ShowPanel(buyPanel, true);
}

void SelectModeManager::ConfirmBuy() {
  ShowPanel(buyPanel, false);
  ButtonMode* mode = asking_.get();
  // Cleared before the purchase, so a second confirm finds no mode and stops.
  asking_.Reset(nullptr);
  if (!mode) return;
  if (!mode->Buy()) {
    mode->onClick_bttnUnlock();  // short now: the refusal
    return;
  }
  SetText(celebrateText, mode->nameUI + " is open!");
  celebrated_.Reset(mode);
  ShowPanel(celebratePanel, true);
}

void SelectModeManager::PlayCelebrated() {
  // Closing only hides the panel; celebrated_ is kept, so the mode is still known on the next
  // line.
  CloseCelebration();
  if (ButtonMode* mode = celebrated_.get()) mode->OnClickButton();
}

void SelectModeManager::CancelBuy() {
  asking_.Reset(nullptr);
  ShowPanel(buyPanel, false);
}

void SelectModeManager::CloseCelebration() { ShowPanel(celebratePanel, false); }

// Three modes A, B and C are chained as A to B and B to C; C keeps the keyNext it was loaded with.
// The campaign is given the list after the chaining, so the keys go with it. A list already filled
// is not loaded again.
void SelectModeManager::Awake() {
  if (!Instance) Instance = this;
  if (modeINFO.empty()) modeINFO = ModeCatalogue::Load(catalogue);
  // Registered at once: a continued battle must know the modes even if the list was never opened.
  for (size_t i = 0; i + 1 < modeINFO.size(); ++i) modeINFO[i].keyNext = modeINFO[i + 1].keyMode;
  session().campaign.CreateClould(modeINFO);
  // Only too few modes are reported; modes beyond the last button are left without one and without
  // a message.
  if (modeINFO.size() < bttnMode.size())
    Debug::LogError("SelectModeManager: " + std::to_string(bttnMode.size()) + " mode buttons but " +
                    std::to_string(modeINFO.size()) + " modes in \"" + catalogue + "\"; the extra buttons stay empty");
}

void SelectModeManager::OnDestroy() {
  // Only the registered instance clears the handle, so a second manager going away leaves the
  // first in place.
  if (Instance.get() == this) Instance = nullptr;
}

void SelectModeManager::Start() {
  ShowPanel(buyPanel, false);
  ShowPanel(celebratePanel, false);
  session().campaign.CreateClould(modeINFO);
  int total = 0;
  // Buttons and modes are paired by index, up to the shorter list. An empty button slot is
  // skipped, and its mode's stars are then missing from the total.
  const size_t n = std::min(bttnMode.size(), modeINFO.size());
  for (size_t i = 0; i < n; ++i) {
    if (!bttnMode[i]) continue;
    bttnMode[i]->_SETUP(modeINFO[i]);
    if (i + 1 < n) modeINFO[i].keyNext = modeINFO[i + 1].keyMode;
    total += bttnMode[i]->numStarActive;
  }
  session().campaign.CreateClould(modeINFO);  // with the chained keys
  session().wallet.totalStar = total;
  PlayerPrefs::SetInt(keys::TotalStar, total);
  PlayerPrefs::Save();
}

// Searches only the modes that have a button slot and returns a copy. An unknown key gives a
// default MODEINFO, whose keyNext is what GetKeyNextMode then returns.
MODEINFO SelectModeManager::GetInfoMode(const std::string& key) const {
  const size_t n = std::min(bttnMode.size(), modeINFO.size());
  for (size_t i = 0; i < n; ++i)
    if (modeINFO[i].keyMode == key) return modeINFO[i];
  return {};
}

// ---- SelectModeScript ----

void SelectModeScript::OnEnable() {
  setCoin(session().wallet.coin);
  if (!Instance) Instance = this;
}

void SelectModeScript::Start() {
  session().wallet.GetCoin();
  setCoin(session().wallet.coin);
}

// Changes the label only, not the wallet, so callers pass the wallet's figure after changing it.
void SelectModeScript::setCoin(int n) {
  if (txtCoin) txtCoin->text = std::to_string(n);
}

}  // namespace game
