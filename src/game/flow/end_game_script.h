// EndGameScript: the end-of-battle panel (win and lose titles, next level, level list,
// restart, double coins; the endless arena's best kill).
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class EndGameScript : public engine::Component {
 public:
  engine::Handle<engine::GameObject> doubleC;  // scene: the double-coins offer
  engine::Handle<engine::GameObject> titleLose, titleWin, btnNextLevel;
  engine::Handle<engine::GameObject> endgameNormal;          // scene: the campaign end panel
  engine::Handle<engine::GameObject> endLessModeGo;          // scene: the endless end panel
  engine::Handle<engine::Text> txtBestkill, txtCurrentkill;  // scene
  engine::Handle<engine::GameObject> card;                   // scene: the panel's card
  engine::Handle<engine::GameObject> reviveOffer;            // scene: the revive card over it
  engine::Handle<engine::GameObject> starsRow;               // scene: the stars, on a win only
  // scene: the bottom buttons, left to right; the shown ones are centred as a row
  std::vector<engine::Handle<engine::GameObject>> buttonRow;
  float buttonGap = 40;

  void Start() override;
  // One card at a time: the end card hides while the revive offer is up, and comes back when
  // the offer is declined.
  void Update() override;
  void onWin();
  void _onLose(bool endless);
  void getBestKill();
  // Closes the card up around the rows just shown or hidden, in this frame: a panel shown this
  // frame lays itself out only from the next, and a tap or a report may come first.
  void FitCard();
};

// StarPop: a star just earned pops in (grows past its size and settles), after a delay, so the
// new ones of a win come one by one.
class StarPop : public engine::Component {
 public:
  float seconds = 0.45f;  // scene
  bool onShow = false;    // scene: pops each time it is shown

  void OnEnable() override;
  void Play(float after);
  void Update() override;
  bool playing() const { return playing_; }

 private:
  float wait_ = 0, t_ = 0;
  bool playing_ = false;
};

// PauseGameScript: the pause panel, with covers over the booster slots that are empty.
class PauseGameScript : public engine::Component {
 public:
  static inline engine::Handle<PauseGameScript> Instance;
  engine::Handle<engine::GameObject> panelBlockModeEndless;   // scene
  std::vector<engine::Handle<engine::GameObject>> blockItem;  // scene: health, strength, kill
  bool state = false;                                         // the scene is endless

  void Awake() override;
  void Start() override;
  void setStateBlock(bool noHealth, bool noStrength, bool noKill);
};

// Resur: revives the player after the revive video (sits on the main camera).
class HealthScript;
class Resur : public engine::Component {
 public:
  static inline engine::Handle<Resur> instance;
  engine::Handle<HealthScript> p;
  engine::Handle<engine::GameObject> g, g2, resur;

  void Awake() override;
  void Start() override;
  void Resu();
};

}  // namespace game
