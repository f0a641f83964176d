// SlowMotionScript: owns the battle's time scale and the battle camera's zoom. A damaging hit
// slows the game to 5 % until 0.2 s of real time pass without another; a death holds it for
// at least 0.8 s. The camera zooms in while the farthest fighter sits well inside the view
// (lookedPlayer, written by CameraScript) and out when it does not. Before the battle it runs
// the slow start zoom and keeps time frozen until the countdown ends (camstart cleared).
// The Instance hears the fight's damage and deaths; the level flow reaches it through Instance.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/fight/event_channel.h"

namespace engine {
class Camera;
}

namespace game {

struct DamageDue;
struct FighterDied;

// The level flow's start zoom began (SlowMotionScript::startCamZoom): the HUD counts down.
struct StartZoomBegan {};

class SlowMotionScript : public engine::Component {
 public:
  static inline engine::Handle<SlowMotionScript> Instance;

  engine::Handle<engine::Camera> cam;
  float ortgSizeMin = 12;     // scene: the closest zoom during slow motion
  float ortgSizeMax = 18;     // scene: the widest zoom; raised by 2 at start
  float ortgSizeNormal = 14;  // scene: where ordinary zooming in and the start zoom stop
  float timeScale = 1;        // scene: the battle's normal time scale
  bool zoomIn = false;
  bool zoomOUT = false;
  float smooth = 0.02f;    // scene: real seconds between start-zoom steps
  bool camstart = true;    // idle until the start countdown ends
  float speedZoomOut = 4;  // scene: view-size units per game second
  bool lookedPlayer = false;
  float timeSacleOnHit = 0.05f;
  float realtimeCDOnHit = 0.2f;
  bool outslow = false;
  bool stopcam = false;  // scene
  bool delaySwitchZoomIn = false;
  bool delaySwitchZoomOut = false;
  bool slowOnHit = false;
  int countSlowOnHit = 0;
  int countSlowOnHitLate = 0;
  bool slowDeath = false;

  static constexpr float kStartSize = 16;
  static constexpr float kNormalSize = 14;  // SetCamNormal
  static constexpr float kZoomStep = 0.1f;  // per frame
  static constexpr float kStartZoomStep = 0.02f;
  static constexpr float kSwitchDelay = 0.25f;  // real seconds
  static constexpr float kDeathHold = 0.8f;     // real seconds
  static constexpr float kDeathScale = 0.01f;
  static constexpr float kFixedStepAtScale1 = 0.02f;

  // A damaging hit. Virtual so that tests can stand in a recorder.
  virtual void _SlowOnHit();
  // A death; comes right after _SlowOnHit.
  virtual void _slowOnDeath();
  // The level flow's start: the staircase zoom down to ortgSizeNormal (real time); raises
  // StartZoomBegan for the HUD's countdown.
  void startCamZoom();
  void SetCamNormal();
  void _zoomIn();

  // The current view size (0 without a camera).
  float viewSize() const;
  // The widest zoom: ortgSizeMax, raised on a screen narrower than 16:9 so that the view reaches
  // as far sideways as on a 16:9 one (the arenas are wide; a tall window lost fighters at its
  // sides).
  float widestSize() const;

  SlowMotionScript();
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The Instance slows the fight's damaging blows and deaths.
  void OnDamageDue(const DamageDue& damage);
  void OnFighterDied(const FighterDied& death);
  EventSubscription onDamage_, onDeath_;

  // The timed steps are plain deadlines in real time rather than sequences, so a hit costs no
  // allocation: their lists are reserved up front.
  struct SwitchStep {
    double at;
    bool in;
  };
  void SetViewSize(float size);
  void Step();
  void RunTimedSteps();
  void requestZoomIn();
  void requestZoomOut();
  void StartQuietStep(float seconds);
  void QuietStepEnded();
  engine::Coroutine StartZoomStep();

  std::vector<double> quietSteps_;
  std::vector<double> deathSteps_;
  std::vector<SwitchStep> switchSteps_;
};

}  // namespace game
