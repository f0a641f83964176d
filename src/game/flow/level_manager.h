// The level list (LevelManager with one ButtonLevel per level), the continue panel
// (ContinueScript), the battle captions (AutoSetInfoLevel) and the menu's star total
// (AutoTakeTotalStar).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/state/ram_mode.h"

namespace engine {
class Button;
class Font;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonMode;

class ButtonLevel : public engine::Component {
 public:
  std::shared_ptr<engine::Font> font;
  int currentLevel = 0;
  std::string key;
  std::vector<engine::Handle<engine::Image>> sprStar;
  engine::Handle<engine::GameObject> panelBlock;
  engine::Handle<engine::Text> txtInfo;
  engine::Handle<engine::Button> btnLevel;
  bool levelCompleted = false;

  void Awake() override;
  void _LoadInfo(int level, const std::string& modeKey);
  void State_Stars(bool open);
  void setColorStars(int stars);
  void OnClickButton();

 private:
  engine::Coroutine Launch();
};

class LevelManager : public engine::Component {
 public:
  static inline engine::Handle<LevelManager> Instance;
  std::string key;
  std::vector<engine::Handle<ButtonLevel>> btnLevels;
  engine::Handle<engine::Text> Title;
  std::string nameUI;
  int maxLevel = 0;

  void Awake() override { Instance = this; }
  void OnDestroy() override;
  void _setInfo(const MODEINFO& record);
};

class ContinueScript : public engine::Component {
 public:
  engine::Handle<engine::Text> txtInfo, txtbestKIll;
  engine::Handle<engine::Button> btnContinue;  // greyed out, and passed over by the focus, with nothing to continue
  std::string modeName;
  int levelName = 0;
  int bestkill = 0;
  bool continueLevel = false;

  void Start() override;
  void OnClickContinue();

 private:
  engine::Coroutine Launch();
};

class AutoSetInfoLevel : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Text>> txtMode, txtLevel;
  void Start() override;
};

class AutoTakeTotalStar : public engine::Component {
 public:
  std::vector<engine::Handle<ButtonMode>> bttnMode;
  void Start() override;
};

// What both launches set before a level loads: the current mode and the fighters' speed.
void PrepareLaunch(const std::string& modeKey, int level, const MODEINFO& record, bool replay);

}  // namespace game
