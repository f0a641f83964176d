// FadeScript: the full-screen fade of the menu and the level flow, with a click blocker that
// swallows input while it runs. It counts real time, so it fades while the battle is frozen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class FadeScript : public engine::Component {
 public:
  engine::Handle<engine::GameObject> blockClick;  // scene: swallows input during a fade
  engine::Handle<engine::Image> img;              // scene: the full-screen image
  float timer = 0, timerII = 0, timeMax = 0;
  bool isLoadIn = false, isLoadOut = false, isPlay = false;
  engine::Color colorNormal{0, 0, 0, 1};  // scene: the colour of the fade
  engine::Color32 colorTemp;              // colorNormal with the current alpha

  void Awake() override;
  void Update() override;

  void setAlpha(int alpha);      // 0..255
  void loadIn(float duration);   // opaque to clear
  void loadOut(float duration);  // clear to opaque
  void offblock();
};

}  // namespace game
