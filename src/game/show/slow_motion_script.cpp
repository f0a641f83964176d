#include "game/show/slow_motion_script.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game/fight/fight_events.h"
#include "game/show/listen_order.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(SlowMotionScript, ENGINE_FIELD(SlowMotionScript, cam), ENGINE_FIELD(SlowMotionScript, ortgSizeMin),
                 ENGINE_FIELD(SlowMotionScript, ortgSizeMax), ENGINE_FIELD(SlowMotionScript, ortgSizeNormal),
                 ENGINE_FIELD(SlowMotionScript, timeScale), ENGINE_FIELD(SlowMotionScript, smooth),
                 ENGINE_FIELD(SlowMotionScript, speedZoomOut), ENGINE_FIELD(SlowMotionScript, stopcam));

namespace {
constexpr size_t kReservedSteps = 32;
}

SlowMotionScript::SlowMotionScript()
    : onDamage_(EventChannel<DamageDue>::Subscribe<&SlowMotionScript::OnDamageDue>(listen_order::kSlowMotion, this)),
      onDeath_(
          EventChannel<FighterDied>::Subscribe<&SlowMotionScript::OnFighterDied>(listen_order::kSlowMotion, this)) {}

void SlowMotionScript::OnDamageDue(const DamageDue&) {
  if (Instance.get() == this) _SlowOnHit();
}

// A death slows like a hit, then holds.
void SlowMotionScript::OnFighterDied(const FighterDied&) {
  if (Instance.get() != this) return;
  _SlowOnHit();
  _slowOnDeath();
}

void SlowMotionScript::Awake() {
  camstart = true;
  if (!cam) cam = Camera::main();
  if (!cam) Debug::LogError("SlowMotionScript on \"" + gameObject()->name + "\": no main camera to zoom");
  SetViewSize(kStartSize);
  // Frozen from the scene's first frame on, not from its second: the fighters must not move
  // before the countdown.
  Time::SetTimeScale(0);
  quietSteps_.reserve(kReservedSteps);
  deathSteps_.reserve(kReservedSteps);
  switchSteps_.reserve(kReservedSteps * 2);
}

void SlowMotionScript::Start() {
  Instance = this;
  ortgSizeMax += 2;
  zoomIn = zoomOUT = delaySwitchZoomIn = delaySwitchZoomOut = false;
  camstart = true;
  Time::SetTimeScale(0);
}

float SlowMotionScript::viewSize() const { return cam ? cam->orthographicSize : 0.f; }

float SlowMotionScript::widestSize() const {
  constexpr float kWide = 16.f / 9.f;
  const float aspect = cam ? cam->aspect() : 0.f;
  return aspect > 0 && aspect < kWide ? ortgSizeMax * kWide / aspect : ortgSizeMax;
}

void SlowMotionScript::SetViewSize(float size) {
  if (cam) cam->orthographicSize = size;
}

void SlowMotionScript::SetCamNormal() { SetViewSize(kNormalSize); }

void SlowMotionScript::_zoomIn() {
  zoomIn = true;
  zoomOUT = false;
}

void SlowMotionScript::startCamZoom() {
  StartCoroutine(StartZoomStep());
  EventChannel<StartZoomBegan>::Raise({});
}

// One 0.02 step per wait, whatever the frame length: the zoom's pace is set by smooth alone.
Coroutine SlowMotionScript::StartZoomStep() {
  for (;;) {
    co_await WaitForSecondsRealtime{smooth};
    if (viewSize() <= ortgSizeNormal) co_return;
    SetViewSize(std::max(viewSize() - kStartZoomStep, ortgSizeNormal));
  }
}

void SlowMotionScript::Update() {
  if (!session().battle.pause && !stopcam && !camstart) Step();
  // After the frame's step, where the sequences they stand for would resume.
  RunTimedSteps();
}

void SlowMotionScript::Step() {
  if (slowOnHit) {
    Time::SetTimeScale(timeSacleOnHit);
    if (lookedPlayer) {
      outslow = false;
      if (viewSize() > ortgSizeMin) SetViewSize(std::max(viewSize() - kZoomStep, ortgSizeMin));
      requestZoomIn();
    } else {
      outslow = true;
      requestZoomOut();
    }
  } else {
    Time::SetTimeScale(timeScale);
    if (lookedPlayer) requestZoomIn();
    else requestZoomOut();
  }
  const float scale = Time::timeScale();
  Time::SetFixedDeltaTime(scale * kFixedStepAtScale1);
  const bool normalSpeed = scale == timeScale;
  // A tall screen's wider reach is zoomed out to in the same time as a wide screen's.
  const float widest = widestSize(), pace = ortgSizeMax > 0 ? widest / ortgSizeMax : 1.f;
  if (zoomOUT && viewSize() < widest && normalSpeed)
    SetViewSize(std::min(viewSize() + speedZoomOut * pace * Time::deltaTime(), widest));
  const bool wantsIn = slowOnHit ? outslow : viewSize() > ortgSizeNormal;
  if (zoomIn && wantsIn && normalSpeed) {
    // Never below the normal size by ordinary zooming, nor below the closest in slow motion.
    const float floor = std::min(slowOnHit ? ortgSizeMin : ortgSizeNormal, viewSize());
    SetViewSize(std::max(viewSize() - kZoomStep, floor));
  }
}

// Debounced: the first request of a direction starts a switch step; the camera holds still
// until it applies. Steps are never cancelled, so after a flip each one still lands.
void SlowMotionScript::requestZoomIn() {
  if (delaySwitchZoomIn) return;
  zoomIn = zoomOUT = false;
  delaySwitchZoomIn = true;
  delaySwitchZoomOut = false;
  switchSteps_.push_back({Time::realtimeAsDouble() + kSwitchDelay, true});
}

void SlowMotionScript::requestZoomOut() {
  if (delaySwitchZoomOut) return;
  zoomIn = zoomOUT = false;
  delaySwitchZoomOut = true;
  delaySwitchZoomIn = false;
  switchSteps_.push_back({Time::realtimeAsDouble() + kSwitchDelay, false});
}

void SlowMotionScript::_SlowOnHit() {
  ++countSlowOnHit;
  if (slowOnHit) return;
  countSlowOnHitLate = countSlowOnHit;
  slowOnHit = true;
  StartQuietStep(realtimeCDOnHit);
}

void SlowMotionScript::_slowOnDeath() {
  slowOnHit = true;
  slowDeath = true;
  Time::SetTimeScale(kDeathScale);
  deathSteps_.push_back(Time::realtimeAsDouble() + kDeathHold);
  StartQuietStep(kDeathHold);
}

void SlowMotionScript::StartQuietStep(float seconds) { quietSteps_.push_back(Time::realtimeAsDouble() + seconds); }

void SlowMotionScript::QuietStepEnded() {
  if (countSlowOnHitLate == countSlowOnHit) {
    // A running death absorbs one end of slow motion.
    if (slowDeath) slowDeath = false;
    else slowOnHit = false;
    countSlowOnHit = countSlowOnHitLate = 0;
  } else {
    countSlowOnHitLate = countSlowOnHit;
    StartQuietStep(realtimeCDOnHit);
  }
}

void SlowMotionScript::RunTimedSteps() {
  const double now = Time::realtimeAsDouble();
  // Death steps first: started before their quiet step, they end before it.
  for (size_t i = 0; i < deathSteps_.size();) {
    if (deathSteps_[i] > now) {
      ++i;
      continue;
    }
    deathSteps_.erase(deathSteps_.begin() + static_cast<std::ptrdiff_t>(i));
    slowDeath = false;
  }
  // Only the steps due now; one started here waits its full time.
  for (size_t i = 0, due = quietSteps_.size(); i < quietSteps_.size() && due > 0; --due) {
    if (quietSteps_[i] > now) {
      ++i;
      continue;
    }
    quietSteps_.erase(quietSteps_.begin() + static_cast<std::ptrdiff_t>(i));
    QuietStepEnded();
  }
  for (size_t i = 0; i < switchSteps_.size();) {
    if (switchSteps_[i].at > now) {
      ++i;
      continue;
    }
    const bool in = switchSteps_[i].in;
    switchSteps_.erase(switchSteps_.begin() + static_cast<std::ptrdiff_t>(i));
    zoomIn = in;
    zoomOUT = !in;
  }
}

}  // namespace game
