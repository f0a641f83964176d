// The battle tutorial (the resource "canvasTutorial"): two pages, the joystick side, Done and
// Never-again. SettingCanvasByVex puts the movement joystick under the finger;
// BackgroundAutoScale stretches a sprite over the camera's view.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class TutorialManager : public engine::Component {
 public:
  static constexpr const char* kResource = "canvasTutorial";

  engine::Handle<engine::GameObject> joystickTip, ControlTip, btnNext, panelBlockLeft, panelBlockRight;
  engine::Handle<engine::GameObject> selectedLeft, selectedRight;  // scene: the marks of the side chosen
  engine::Handle<engine::Image> statusA, statusB;
  std::vector<std::shared_ptr<engine::Sprite>> spr;  // 0: the current page's dot, 1: the other
  bool inTipJoy = false;
  bool isJoyLeft = false;

  void Start() override;
  void Update() override;
  void TipJoystick();
  void TipControl();
  void dragging();
  void setJoyLeft();
  void setJoyRight();
  void clickDone();
  void NeverShowAgain();

 private:
  void StoreSide();
  void Close();
  void Dots(int a, int b);
  float swipeFrom_ = -1;  // screen x where the press began
};

class SettingCanvasByVex : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> JoystickMain;
  void Update() override;
};

class BackgroundAutoScale : public engine::Component {
 public:
  bool noneX = false, noneY = false, _update = false;
  float xWidth = 0, yHeight = 0;

  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void Fit();

 private:
  engine::Coroutine FitSoon();
};

}  // namespace game
