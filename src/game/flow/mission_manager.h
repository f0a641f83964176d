// MissionManager: judges a level's three missions at the end of a battle, stores the stars
// and the missions met, and pays 50 coins per mission met. LoadInfoMission, MissionScript and
// CompleteMissionScript show the missions with a tick or a cross; PanelMission is the
// pre-battle panel's start button.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {
class GameObject;
class Text;
class Image;
}  // namespace engine

namespace game {

enum class MISSION { KILL_ALL = 0, DO_NOT_USE_BOOSTER = 1, HEALTH_LEFT = 2, COMPLETE_IN = 3 };

struct MissionConfig {
  std::string text;
  bool state = false;  // completed in an earlier battle
  float special = 0;   // percent or seconds, or 0
};

class LoadInfoMission;

class MissionManager : public engine::Component {
 public:
  static inline engine::Handle<MissionManager> Instance;
  engine::Handle<engine::Text> starNum;        // scene: coins earned from missions
  int num = 0;                                 // missions met in the last judgement
  engine::Handle<engine::Text> starNumReward;  // scene
  engine::Handle<engine::Text> JC;             // scene: the bonus line ("300%Addition")
  engine::Handle<engine::Text> bonusLine;      // scene: what a player reads on the offer, "150 → 300 coins"
  MISSION missA = MISSION::KILL_ALL, missB = MISSION::DO_NOT_USE_BOOSTER, missC = MISSION::HEALTH_LEFT;
  float rate_health_left = 30;
  float completeInSeconds = 15;
  MissionConfig missAConfig, missBConfig, missCConfig;
  bool aCur = false, bCur = false, cCur = false;
  bool a = false, b = false, c = false;
  std::vector<engine::Handle<LoadInfoMission>> loadInfo;  // scene
  bool missC_is_2 = false;                                // mission C is the time mission
  std::string _nameMode, _nameLevel;
  // scene: the end panel's three lit stars, in order; a win shows as many as the level now has,
  // and the ones it just earned pop in (StarPop)
  std::vector<engine::Handle<engine::GameObject>> stars;

  void Awake() override;
  void _setAllMisssion(bool win, const std::string& nameMode, const std::string& nameLevel);
  void checkMissionCompleted(bool win);
  void DoubleCoin();
  MissionConfig infoMissionA() const { return missAConfig; }
  MissionConfig infoMissionB() const { return missBConfig; }
  MissionConfig infoMissionC() const { return missCConfig; }
  // Stars of the last judgement.
  int lastStars() const { return stars_; }
  // Stars the level had before the last judgement.
  int earlierStars() const { return earlier_; }

 private:
  int stars_ = 0, earlier_ = 0;
  void ShowStars();
};

class CompleteMissionScript : public engine::Component {
 public:
  engine::Handle<engine::Image> checkY, checkX;  // scene: checkX shown for a met mission
  void changeStatus(bool met);
};

class MissionScript : public engine::Component {
 public:
  engine::Handle<engine::Text> txtMission;
  engine::Handle<CompleteMissionScript> completedMission;
  void setInfo(const std::string& text);
  void setState(bool met);
};

class LoadInfoMission : public engine::Component {
 public:
  engine::Handle<MissionScript> missA, missB, missC;
  void setInfoAll();
  void setInfoStart(MissionScript* entry, const MissionConfig& config);
  void SetCompletedMission(bool a, bool b, bool c);
};

class PanelMission : public engine::Component {
 public:
  void clickStart();
};

// The shortest decimal text of a float: 30 -> "30", 12.5 -> "12.5".
std::string ShortFloatText(float value);

}  // namespace game

ENGINE_ENUM(game::MISSION, "KILL_ALL", "DO_NOT_USE_BOOSTER", "HEALTH_LEFT", "COMPLETE_IN");
