/*
 * Judges the three missions of a level and turns the result into stars, coins and panel marks.
 * Awake loads what earlier battles achieved and fills the mission panels; _setAllMisssion then
 * judges the battle, stores progress on a win and passes the outcome to the same panels. Two
 * counts run side by side: stars include missions met earlier, while coins pay only for those met
 * in this judgement.
 */
#include "game/flow/mission_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/fight/player_movement.h"
#include "game/flow/booster_manager.h"
#include "game/flow/end_game_script.h"
#include "game/flow/enemies_manager.h"
#include "game/flow/gui_manager.h"
#include "game/flow/gui_screen_space.h"
#include "game/state/level_number.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(MissionManager, ENGINE_FIELD(MissionManager, starNum), ENGINE_FIELD(MissionManager, starNumReward),
                 ENGINE_FIELD(MissionManager, JC), ENGINE_FIELD(MissionManager, bonusLine),
                 ENGINE_FIELD(MissionManager, missA), ENGINE_FIELD(MissionManager, missB),
                 ENGINE_FIELD(MissionManager, missC), ENGINE_FIELD(MissionManager, rate_health_left),
                 ENGINE_FIELD(MissionManager, completeInSeconds), ENGINE_FIELD(MissionManager, loadInfo),
                 ENGINE_FIELD(MissionManager, stars));
ENGINE_METHODS(MissionManager, ENGINE_METHOD(MissionManager, DoubleCoin));
ENGINE_COMPONENT(CompleteMissionScript, ENGINE_FIELD(CompleteMissionScript, checkY),
                 ENGINE_FIELD(CompleteMissionScript, checkX));
ENGINE_COMPONENT(MissionScript, ENGINE_FIELD(MissionScript, txtMission), ENGINE_FIELD(MissionScript, completedMission));
ENGINE_COMPONENT(LoadInfoMission, ENGINE_FIELD(LoadInfoMission, missA), ENGINE_FIELD(LoadInfoMission, missB),
                 ENGINE_FIELD(LoadInfoMission, missC));
ENGINE_COMPONENT(PanelMission);
ENGINE_METHODS(PanelMission, ENGINE_METHOD(PanelMission, clickStart));

std::string ShortFloatText(float value) { return engine::FloatText(value); }

namespace {

// Mode "Classic", level "3" and 'A' give "Classic3MissionA". Awake reads and checkMissionCompleted
// writes through this one function, so a change to the format loses the stored missions.
std::string MissionKeyOf(const std::string& mode, const std::string& level, char which) {
  return mode + level + "Mission" + which;
}

void SetText(const Handle<Text>& t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void MissionManager::Awake() {
  const std::string& mode = session().campaign.nameMode;
  const std::string& level = session().campaign.nameLevel;
  aCur = PlayerPrefs::GetInt(MissionKeyOf(mode, level, 'A')) == 1;
  bCur = PlayerPrefs::GetInt(MissionKeyOf(mode, level, 'B')) == 1;
  cCur = PlayerPrefs::GetInt(MissionKeyOf(mode, level, 'C')) == 1;
  // Must be set before the loadInfo loop below, because setInfoAll fetches its texts through
  // Instance. The first manager keeps the place.
  if (!Instance) Instance = this;
  a = b = c = false;
  missAConfig = {"kill all enemies", aCur, 0};
  missBConfig = {"don't use any boosters", bCur, 0};
  float value;
  // Only HEALTH_LEFT selects the health mission; any other value of missC is treated as the time
  // mission.
  if (missC == MISSION::HEALTH_LEFT) {
    missC_is_2 = false;
    value = rate_health_left;
    missCConfig.text = "> " + ShortFloatText(value) + "% health left";
  } else {
    missC_is_2 = true;
    value = completeInSeconds;
    missCConfig.text = "Finish in" + ShortFloatText(value) + " seconds";
  }
  missCConfig.state = cCur;
  missCConfig.special = value;
  for (auto& info : loadInfo)
    if (info) info->setInfoAll();
}

void MissionManager::_setAllMisssion(bool win, const std::string& nameMode, const std::string& nameLevel) {
  Debug::Log("_setAllMisssion");
  // Stored before the judgement, which builds its preference keys from these two names.
  _nameMode = nameMode;
  _nameLevel = nameLevel;
  checkMissionCompleted(win);
  for (auto& info : loadInfo)
    if (info) info->SetCompletedMission(a, b, c);
}

void MissionManager::checkMissionCompleted(bool win) {
  // Each mission is judged on a loss too, for the panel and the counts, but its key is written
  // only on a win and only if it was not stored before.
  a = EnemiesManager::Instance && EnemiesManager::Instance->killAllEnemy();
  if (!aCur && a && win) PlayerPrefs::SetInt(MissionKeyOf(_nameMode, _nameLevel, 'A'), 1);

  Debug::Log(bCur ? "完成过" : "没完成过");
  b = !session().usedSkill;
  if (!bCur && b && win) PlayerPrefs::SetInt(MissionKeyOf(_nameMode, _nameLevel, 'B'), 1);

  // With no player the health counts as 0, which cannot beat a rate of zero or more.
  const int healthLeft = PlayerMovement::Instance ? PlayerMovement::Instance->perHealthLeft() : 0;
  if (!cCur) Debug::Log(std::to_string(healthLeft));
  if (missC_is_2)
    c = GUIScreenSpace::Instance &&
        GUIScreenSpace::Instance->checkCompleteInSeconds(static_cast<int>(std::trunc(missCConfig.special)));
  else c = rate_health_left < static_cast<float>(healthLeft);
  if (!cCur && c && win) PlayerPrefs::SetInt(MissionKeyOf(_nameMode, _nameLevel, 'C'), 1);

  // Each mission counts once, whether met now or earlier. With A met now, B met only earlier and C
  // never, d is 2 while num below is 1.
  const int d = (a || aCur) + (b || bCur) + (c || cCur);
  stars_ = d;
  // The missions met in this judgement, not a sum over the battle's: a loss's judgement followed
  // by a revive and a win would otherwise pay its missions again with the win's.
  num = a + b + c;
  // For three missions these lines show 150, 3, "300%Addition" and "150 → 300 coins"; the 100 per
  // mission is the total after DoubleCoin.
  SetText(starNum, std::to_string(num * 50));
  SetText(starNumReward, std::to_string(num));
  SetText(JC, std::to_string(num * 100) + "%Addition");
  SetText(bonusLine, std::to_string(num * 50) + " \u2192 " + std::to_string(num * 100) + " coins");
  if (win) {
    // The stars, the missions and their coins reach the file in one save (UpCoin's): a game
    // killed between two saves would keep the coins of a level it forgot was won.
    const std::string key = _nameMode + _nameLevel;
    const int f = PlayerPrefs::GetInt(key);
    earlier_ = f >= 1 && f <= 3 ? f : 0;  // 4: open, never won
    // State 4 needs its own test, since it is larger than any star count. A stored 4 with d = 2
    // becomes 2, a stored 1 becomes 2, and a stored 3 stays.
    if (f == 4 || f < d) PlayerPrefs::SetInt(key, d);
    // Reads stars_ and earlier_, so it has to follow both assignments.
    ShowStars();
    Debug::Log("赢了加金币");
    Debug::Log("现在的金币：" + std::to_string(PlayerPrefs::GetInt(keys::Coin)));
    session().wallet.Add(num * 50LL);
    session().wallet.UpCoin();
  }
  Debug::Log("NUM数量：" + std::to_string(num));
  Debug::Log("STAR数量：" + std::to_string(d));
  Debug::Log(_nameMode + _nameLevel + "sdasdasdasdasdasdasdas0");
}

void MissionManager::ShowStars() {
  // A weaker replay keeps the stars already held. With earlier_ = 1 and stars_ = 3, star 1 is
  // simply shown, star 2 pops after 0.35 seconds and star 3 after 0.65.
  const int now = std::max(stars_, earlier_);
  float delay = 0.35f;  // the panel first
  for (size_t k = 0; k < stars.size(); ++k) {
    GameObject* star = stars[k].get();
    if (!star) continue;
    const int n = static_cast<int>(k) + 1;
    star->SetActive(n <= now);
    if (n > now) continue;
    // Only newly earned stars pop, and only those that do push the delay on, so a star without
    // StarPop leaves no gap.
    if (auto* pop = star->GetComponent<StarPop>(); pop && n > earlier_) {
      pop->Play(delay);
      delay += 0.3f;
    }
  }
}

// Adds a second 50 per mission to what the win already paid: with num = 3, 150 more makes the 300
// shown. It relies on num from the last judgement.
void MissionManager::DoubleCoin() {
  SetText(starNum, std::to_string(num * 100));
  session().wallet.Add(num * 50LL);
  session().wallet.UpCoin();
}

void CompleteMissionScript::changeStatus(bool met) {
  if (checkX) checkX->gameObject()->SetActive(met);
  if (checkY) checkY->gameObject()->SetActive(!met);
}

void MissionScript::setInfo(const std::string& text) {
  if (txtMission) txtMission->text = text;
}

void MissionScript::setState(bool met) {
  if (completedMission) completedMission->changeStatus(met);
}

void LoadInfoMission::setInfoAll() {
  MissionManager* m = MissionManager::Instance;
  // Without a manager the entries keep the texts they have.
  if (!m) return;
  setInfoStart(missA, m->missAConfig);
  setInfoStart(missB, m->missBConfig);
  setInfoStart(missC, m->missCConfig);
}

void LoadInfoMission::setInfoStart(MissionScript* entry, const MissionConfig& config) {
  if (!entry) return;
  entry->setInfo(config.text);
  // Shows the result of earlier battles until SetCompletedMission replaces it with this battle's.
  entry->setState(config.state);
}

// Receives only what this judgement met, so a mission met earlier but not now is marked unmet here
// although it still counts as a star.
void LoadInfoMission::SetCompletedMission(bool a, bool b, bool c) {
  if (missA) missA->setState(a);
  if (missB) missB->setState(b);
  if (missC) missC->setState(c);
}

void PanelMission::clickStart() {
  if (GUIManager::Instance) GUIManager::Instance->SkipMission();
  // The panel hides itself even when there is no GUIManager to tell.
  gameObject()->SetActive(false);
}

}  // namespace game
