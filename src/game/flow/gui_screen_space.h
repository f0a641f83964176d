// GUIScreenSpace: the battle HUD — the start countdown, the battle timer (or the kill counter
// in the endless arena), the coin counter, the pause button, the win and lose banners, the
// second player's controls and the choice of joystick layout. BG, WinP and Skip are small
// companions that watch a text or react to being shown.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/fight/event_channel.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CountdownReadyEffect;
struct PlayerDefeated;
struct FighterRevived;
struct StartZoomBegan;

class GUIScreenSpace : public engine::Component {
 public:
  static inline engine::Handle<GUIScreenSpace> Instance;
  bool twoPlayer = false;                                 // CanvasPlayerSecond is set
  engine::Handle<engine::Text> txtTime;                   // scene: timer (kill count in the endless arena)
  engine::Handle<engine::Text> txtCoin;                   // scene: coin counter
  engine::Handle<engine::GameObject> coinBadge;           // scene: the counter's frame, hidden with it
  float timer = 0;                                        // game seconds the battle has been running
  engine::Handle<CountdownReadyEffect> countdownready;    // scene: the countdown ("3" .. "GO!")
  engine::Handle<CountdownReadyEffect> panelWin_Lose;     // scene: the result banner
  engine::Handle<engine::GameObject> GUIPlay;             // scene: in-battle controls and displays
  engine::Handle<engine::GameObject> btnPause;            // scene
  engine::Handle<engine::GameObject> CanvasPlayerSecond;  // scene: the second player's controls
  bool endLessMode = false;
  engine::Handle<engine::Text> txtTitleTime;                         // the caption above the timer
  engine::Handle<engine::GameObject> canvasJoyLeft, canvasJoyRight;  // scene: the two layouts

  GUIScreenSpace();
  void Awake() override;
  void Start() override;
  void Update() override;

  // Shows the controls and runs "3", "2", "1", "GO!" in real time; then the battle goes live.
  virtual void startCountReady();
  bool countingDown = false;  // the "3", "2", "1", "GO!" countdown is on screen
  void clickPause();
  // The battle is over: the stick and the pause button go.
  void HidePlayControls();
  // The battle timer, or the kill count in the endless arena: " " and the number.
  virtual void setTextTime(int n);
  void setCoin(int n);
  void setCoin();  // the cached balance
  bool checkCompleteInSeconds(int limit) const;
  virtual void setTextOnWin_Lose(const std::string& text);
  void setTextOnWin();
  virtual void setTextOnLose();
  virtual void setTextSoloMode(const std::string& player);
  void changeToLeft(bool state);

 private:
  engine::Coroutine countdown();
  // The Instance shows the player's fall (the lose banner, no pause), brings the controls back
  // after a revive, and counts down when the start zoom begins.
  void OnPlayerDefeated(const PlayerDefeated& defeat);
  void OnFighterRevived(const FighterRevived& revive);
  void OnStartZoomBegan(const StartZoomBegan& start);
  EventSubscription onDefeated_, onRevived_, onStartZoom_;
};

// BG: hides go2 once the countdown label reads "GO!".
class BG : public engine::Component {
 public:
  engine::Handle<engine::Text> go;         // scene: the countdown label
  engine::Handle<engine::GameObject> go2;  // scene
  bool p = true;
  void Update() override;
};

// WinP: shows the winner's picture when its text names player 1 or player 2.
class WinP : public engine::Component {
 public:
  engine::Handle<engine::Text> t;
  engine::Handle<engine::GameObject> ima1, ima2;  // scene
  void Awake() override;
  void Update() override;
};

// Skip: starts the versus round of the two-player arena when it is shown.
class Skip : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace game
