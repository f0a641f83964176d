// The options panel: OptionChil flips one on/off setting ("MUSIC", "SOUND", "VIBRATION"),
// OptionManager stores the joystick side, SpeedgameScript the fighters' speed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

class OptionChil : public engine::Component {
 public:
  std::string key;
  std::vector<engine::Handle<engine::Button>> bttn;
  engine::Handle<engine::GameObject> go_On, go_Off;
  bool _status = false;
  bool onWhenUnset = false;  // scene: what the switch shows before the player ever set it

  void Start() override;
  void OnClickButton();

 private:
  void ShowStatus();
};

class OptionManager : public engine::Component {
 public:
  bool isJoyRight = false;
  engine::Handle<engine::GameObject> JoyLeft, JoyRight, btnLeft, btnRight, GUI_OPJoy;

  void Start() override;
  void clickOpJoy();
  void clickBack();
  void clickActiveLeft();
  void clickActiveRight();
};

class SpeedgameScript : public engine::Component {
 public:
  engine::Handle<engine::Slider> slider;
  engine::Handle<engine::Text> txtInfo;

  void Start() override;
  void onChangeValue();
  // One decimal place, nearest, ties to even (0.75 -> 0.8, 0.25 -> 0.2).
  static float RoundSpeed(float v);
  // "gamespeed: 0.8": the shortest decimal form.
  static std::string Caption(float v);
};

}  // namespace game
