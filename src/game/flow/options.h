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
  engine::Handle<engine::Text> txtSide;  // scene: the options' button, naming the side chosen

  void Start() override;
  void clickOpJoy();
  void clickBack();
  void clickActiveLeft();
  void clickActiveRight();
};

// AudioDisplayOptions: the music and sound volumes (sliders, stored at once and heard at once),
// the music track (one of them or shuffle) and full screen (F11's state, stored).
class AudioDisplayOptions : public engine::Component {
 public:
  engine::Handle<engine::Slider> musicVolume, soundVolume;  // scene
  engine::Handle<engine::Text> txtTrack;                    // scene
  engine::Handle<engine::GameObject> fullOn, fullOff;       // scene: the switch's two faces
  int tracks = 3;                                           // scene: the menu music's tracks

  void Start() override;
  // Full screen can change under the panel (F11): the switch follows.
  void Update() override;
  void NextTrack();
  void PreviousTrack();
  void ToggleFullScreen();
  // "SHUFFLE", "TRACK 2".
  static std::string TrackName(int track);

 private:
  void StoreVolume(const char* key, float v);
  void SetTrack(int track);
  void ShowFullScreen();
  bool shownFull_ = false;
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
