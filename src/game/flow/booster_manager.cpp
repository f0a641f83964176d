/*
 * Keeps the battle's booster counts in memory, shows them on the pause panel's buttons and spends
 * them one at a time. Awake loads the counts and finds the buttons, then Start writes the counts
 * into them. A click runs from BoosterScript::OnClickBtn to BoosterManager::ActiveBooster, which
 * checks the count, saves the new one, unpauses and applies the effect. HideBT works from the
 * saved counts alone.
 */
#include "game/flow/booster_manager.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/fight/player_movement.h"
#include "game/flow/end_game_script.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/gui_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(BoosterManager);
ENGINE_COMPONENT(BoosterScript, ENGINE_FIELD(BoosterScript, btn), ENGINE_FIELD(BoosterScript, txtInfo),
                 ENGINE_FIELD(BoosterScript, index));
ENGINE_METHODS(BoosterScript, ENGINE_METHOD(BoosterScript, OnClickBtn));
ENGINE_COMPONENT(HideBT, ENGINE_FIELD(HideBT, Heal_BJ), ENGINE_FIELD(HideBT, Heal_BT), ENGINE_FIELD(HideBT, Heal_Watch),
                 ENGINE_FIELD(HideBT, Str_BJ), ENGINE_FIELD(HideBT, Str_BT), ENGINE_FIELD(HideBT, Str_Watch),
                 ENGINE_FIELD(HideBT, AKill_BJ), ENGINE_FIELD(HideBT, AKill_BT), ENGINE_FIELD(HideBT, AKill_Watch));
ENGINE_METHODS(HideBT, ENGINE_METHOD(HideBT, Hide));

namespace {

// The position is the booster index shared by values, ActiveBooster and HideBT's slots; reordering
// it would charge one booster for another.
constexpr const char* kKeys[3] = {keys::BoosterHealth, keys::BoosterStrength, keys::BoosterKill};

// Logs and returns null when the tag or its BoosterScript is missing; setInfoValues and spend then
// skip that button.
BoosterScript* BoundButton(const char* tag) {
  GameObject* go = GameObject::FindGameObjectWithTag(tag);
  BoosterScript* s = go ? go->GetComponent<BoosterScript>() : nullptr;
  if (!s) Debug::LogError(std::string("BoosterManager: no booster button tagged \"") + tag + "\"");
  return s;
}

}  // namespace

void BoosterManager::Awake() {
  const std::string scene = SceneManager::GetActiveScene().name;
  // In the two-player scenes no button is looked up and instance is not set here, but the counts
  // and battle flags below are still prepared.
  if (scene != "2 Player" && scene != "2PlayerBoxer") {
    instance = this;
    bound_ = true;
    boosterHealth = BoundButton("bthealth");
    boosterStrengh = BoundButton("btste");
    boosterKill = BoundButton("btkill");
  }
  for (int i = 0; i < 3; ++i) values[i] = PlayerPrefs::GetInt(kKeys[i]);
  session().battle.boosterStengh = false;
  session().battle.useHealth = false;
  session().usedSkill = false;
}

void BoosterManager::Start() {
  if (bound_) setInfoValues();
}

void BoosterManager::setInfoValues() {
  if (boosterHealth) boosterHealth->setInfo(values[0]);
  if (boosterStrengh) boosterStrengh->setInfo(values[1]);
  if (boosterKill) boosterKill->setInfo(values[2]);
  // True marks a slot with nothing left: counts 2, 0, 1 pass false, true, false.
  if (PauseGameScript::Instance) PauseGameScript::Instance->setStateBlock(values[0] < 1, values[1] < 1, values[2] < 1);
}

// Charges before the effect. With one kill booster left, spend makes the count 0, which disables
// the button, saves it and unpauses; a second click then stops at the count check. Health and
// strength also work once per battle, held by flags that Awake clears.
void BoosterManager::ActiveBooster(int index) {
  auto spend = [this](int i, const Handle<BoosterScript>& button) {
    values[i] -= 1;
    if (button) button->setInfo(values[i]);
    PlayerPrefs::SetInt(kKeys[i], values[i]);
    PlayerPrefs::Save();
    if (GUIManager::Instance) GUIManager::Instance->click_UnPause();
  };
  switch (index) {
    case 0:
      if (values[0] < 1 || session().battle.useHealth) return;
      spend(0, boosterHealth);
      if (PlayerMovement::Instance) PlayerMovement::Instance->resetDameHealth();
      session().battle.useHealth = true;
      session().usedSkill = true;
      return;
    case 1:
      if (values[1] < 1 || session().battle.boosterStengh) return;
      spend(1, boosterStrengh);
      session().battle.boosterStengh = true;
      session().usedSkill = true;
      return;
    case 2:
      if (values[2] < 1) return;
      spend(2, boosterKill);
      // Kill has no battle flag, so it can be used again while the count lasts.
      StartCoroutine(delayBOOSTER_KILL());
      session().usedSkill = true;
      return;
    default: return;
  }
}

Coroutine BoosterManager::delayBOOSTER_KILL() {
  // Counts real time, so the game's time scale does not change the delay.
  co_await engine::WaitForSecondsRealtime{0.5f};
  if (EnemiesManager::Instance) EnemiesManager::Instance->deleteAllEnemy();
}

void BoosterScript::Awake() {
  if (btn) btn->onClick.AddListener([this] { OnClickBtn(); });
}

void BoosterScript::Start() { boosterMan = BoosterManager::instance; }

// The one way a count reaches the button: text, Value and clickability change together, and 0 or
// less makes it unclickable.
void BoosterScript::setInfo(int value) {
  if (txtInfo) txtInfo->text = std::to_string(value);
  Value = value;
  checkEnable();
}

void BoosterScript::checkEnable() {
  state = Value > 0;
  if (btn) btn->interactable = state;
}

void BoosterScript::OnClickBtn() {
  if (!boosterMan) boosterMan = BoosterManager::instance;  // a button that started before the manager
  Debug::Log("第二级点击index:" + std::to_string(index) +
             "boosterman:" + (boosterMan ? boosterMan->gameObject()->name : std::string()));
  if (boosterMan) boosterMan->ActiveBooster(index);
}

void HideBT::Awake() { instance = this; }

// Touches just the slots whose saved count is 0: with 0, 2, 0 saved, health and kill change and
// strength stays as it is.
void HideBT::Hide() {
  // Rows follow kKeys; in each row the first object is shown and the other two are hidden.
  const Handle<GameObject>* slots[3][3] = {
      {&Heal_BJ, &Heal_BT, &Heal_Watch}, {&Str_BJ, &Str_BT, &Str_Watch}, {&AKill_BJ, &AKill_BT, &AKill_Watch}};
  for (int i = 0; i < 3; ++i) {
    if (PlayerPrefs::GetInt(kKeys[i]) != 0) continue;
    if (*slots[i][0]) (*slots[i][0])->SetActive(true);
    if (*slots[i][1]) (*slots[i][1])->SetActive(false);
    if (*slots[i][2]) (*slots[i][2])->SetActive(false);
  }
}

}  // namespace game
