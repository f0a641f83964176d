// BoosterManager: the battle's three boosters (0 health, 1 strength, 2 kill), spent from the
// pause panel's buttons (BoosterScript). HideBT swaps a slot's video offer for its empty look
// once a booster was taken by video.
#pragma once

#include <array>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Button;
class Text;
}  // namespace engine

namespace game {

class BoosterScript;

class BoosterManager : public engine::Component {
 public:
  static inline engine::Handle<BoosterManager> instance;
  engine::Handle<BoosterScript> boosterHealth, boosterStrengh, boosterKill;
  std::array<int, 3> values{};

  void Awake() override;
  void Start() override;
  void ActiveBooster(int index);
  void setInfoValues();

 private:
  engine::Coroutine delayBOOSTER_KILL();
  bool bound_ = false;  // outside the two-player scenes
};

class BoosterScript : public engine::Component {
 public:
  engine::Handle<BoosterManager> boosterMan;
  engine::Handle<engine::Button> btn;    // scene
  engine::Handle<engine::Text> txtInfo;  // scene
  int index = 0;                         // scene: 0 health, 1 strength, 2 kill
  int Value = 0;
  bool state = false;

  void Awake() override;
  void Start() override;
  void setInfo(int value);
  void checkEnable();
  void OnClickBtn();
};

class HideBT : public engine::Component {
 public:
  static inline engine::Handle<HideBT> instance;
  engine::Handle<engine::GameObject> Heal_BJ, Heal_BT, Heal_Watch;
  engine::Handle<engine::GameObject> Str_BJ, Str_BT, Str_Watch;
  engine::Handle<engine::GameObject> AKill_BJ, AKill_BT, AKill_Watch;

  void Awake() override;
  void Hide();
};

}  // namespace game
