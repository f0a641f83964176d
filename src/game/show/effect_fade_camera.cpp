/*
 * Slides the main camera in a straight line to a chosen point, then puts it back at From.
 * PlayEffect only sets the target and a flag, and Update does the moving while the flag is set.
 */
#include "game/show/effect_fade_camera.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(EffectFadeCamera, ENGINE_FIELD(EffectFadeCamera, From), ENGINE_FIELD(EffectFadeCamera, To),
                 ENGINE_FIELD(EffectFadeCamera, duration));

void EffectFadeCamera::Start() {
  camMain = Camera::main();
  Instance = this;
}

void EffectFadeCamera::PlayEffect(int index) {
  if (index < 0 || index >= static_cast<int>(To.size())) {
    Debug::LogWarning("EffectFadeCamera.PlayEffect: no destination " + std::to_string(index) + " (the scene gives " +
                      std::to_string(To.size()) + ")");
    return;
  }
  target = To[static_cast<size_t>(index)];
  playEffect = true;
}

void EffectFadeCamera::Update() {
  if (!playEffect || !camMain) return;
  Transform* t = camMain->transform();
  const Vector3 from = t->position();
  const Vector3 way = target - from;
  const float left = way.magnitude();
  // The last step lands on the target instead of passing it: with duration 0.5, a distance of 1.2
  // becomes 0.7, then 0.2, then 0.
  t->SetPosition(left <= duration ? target : from + way * (duration / left));
  if (Vector3::Distance(t->position(), target) < kArrived) {
    playEffect = false;
    t->SetPosition(From);
  }
}

}  // namespace game
