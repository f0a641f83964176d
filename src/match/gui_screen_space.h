// GUIScreenSpace: the battle HUD (countdown, kill counter, timer, banners, pause button).
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class GUIScreenSpace : public engine::Component {
 public:
  static inline engine::Handle<GUIScreenSpace> Instance;
  engine::Handle<engine::GameObject> btnPause;
  engine::Handle<engine::GameObject> GUIPlay;

  virtual void setTextOnLose();
  virtual void setTextSoloMode(const std::string& player);
  virtual void setTextResult(const std::string& text);
  virtual void setCoin();
  // The battle timer, or the kill count in the endless arena: " " and the number.
  virtual void setTextTime(int n);
  // The start countdown; SlowMotionScript.startCamZoom asks for it.
  virtual void startCountReady();
};

}  // namespace game
