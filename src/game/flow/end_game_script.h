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

  void Start() override;
  void onWin();
  void _onLose(bool endless);
  void getBestKill();
  // Closes the card up around the rows just shown or hidden, in this frame: a panel shown this
  // frame lays itself out only from the next, and a tap or a report may come first.
  void FitCard();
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
