/*
 * Each physics step turns the blade, then moves it along its track once the rest is over; without
 * a travel offset or a positive period it only spins.
 */
#include "game/fight/blade_motion.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/time.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(BladeMotion, ENGINE_FIELD(BladeMotion, spinSpeed), ENGINE_FIELD(BladeMotion, travel),
                 ENGINE_FIELD(BladeMotion, travelPeriod), ENGINE_FIELD(BladeMotion, restAfterGo));

void BladeMotion::Start() {
  body_ = GetComponent<Rigidbody2D>();
  if (!body_) Debug::LogError("BladeMotion on \"" + gameObject()->name + "\": no Rigidbody2D; the blade stands still");
  start_ = transform()->position();
}

void BladeMotion::FixedUpdate() {
  if (!body_) return;
  const float h = Time::fixedDeltaTime();
  body_->MoveRotation(body_->rotation() + spinSpeed * h);
  if ((travel.x == 0 && travel.y == 0) || !(travelPeriod > 0)) return;
  // The rest counts only while the controls are live (from GO on); once over, it stays over.
  if (rested_ < restAfterGo) {
    if (session().ui.isJS) rested_ += h;
    return;
  }
  // Wrapping keeps the phase below one period, so it stays small and precise in long fights.
  phase_ = std::fmod(phase_ + h, travelPeriod);
  // The cosine eases the blade to a stop at both ends. With a period of 4, phases 0, 1, 2 and 3
  // give 0, 0.5, 1 and 0.5 of the travel.
  const float s = 0.5f - 0.5f * std::cos(2 * Mathf::PI * phase_ / travelPeriod);
  body_->MovePosition(start_ + travel * s);
}

}  // namespace game
