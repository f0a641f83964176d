/*
 * Moves factor_ between 0 and 1 each frame and writes the matching alpha to the colour targets.
 * Update waits out the delay, steps the factor in the current direction, lets the style handle the
 * ends, then shows it through Sample.
 */
#include "engine/ui/tween_alpha.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/color_target.h"
#include "engine/time/time.h"

ENGINE_ENUM(engine::TweenStyle, "Once", "Loop", "PingPong");

namespace engine {

ENGINE_COMPONENT(TweenAlpha, ENGINE_FIELD(TweenAlpha, from), ENGINE_FIELD(TweenAlpha, to),
                 ENGINE_FIELD(TweenAlpha, duration), ENGINE_FIELD(TweenAlpha, delay),
                 ENGINE_FIELD(TweenAlpha, ignoreTimeScale), ENGINE_FIELD(TweenAlpha, style),
                 ENGINE_FIELD(TweenAlpha, includeChildren));

namespace {
void ApplyTo(GameObject* go, float alpha, bool children) {
  for (auto& c : go->components())
    if (auto* t = dynamic_cast<ColorTarget*>(c.get())) t->SetAlpha(alpha);
  if (!children) return;
  for (Transform* child : go->transform()->children()) ApplyTo(child->gameObject(), alpha, true);
}
}  // namespace

void TweenAlpha::Apply(float alpha) { ApplyTo(gameObject(), alpha, includeChildren); }

void TweenAlpha::Sample(float factor) {
  factor_ = Mathf::Clamp01(factor);
  Apply(value());
}

void TweenAlpha::ResetToBeginning() {
  waited_ = 0;
  Sample(direction_ > 0 ? 0 : 1);
}

void TweenAlpha::Play(bool forward) {
  // factor_ is kept, so reversing midway continues from the alpha now showing.
  direction_ = forward ? 1 : -1;
  SetEnabled(true);
}

void TweenAlpha::Update() {
  const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (waited_ < delay) {
    waited_ += dt;
    if (waited_ < delay) return;
  }
  // A duration of zero or less covers the whole fade in one step.
  const float step = duration > 0 ? dt / duration : 1.f;
  float f = factor_ + step * direction_;
  bool finished = false;
  if (style == TweenStyle::Once) {
    finished = direction_ > 0 ? f >= 1 : f <= 0;
    f = Mathf::Clamp01(f);
  } else if (style == TweenStyle::Loop) {
    // Keeps the fraction in both directions: 1.2 wraps to 0.2 and -0.1 to 0.9.
    f -= std::floor(f);
  } else if (f > 1 || f < 0) {  // ping-pong: bounce off the end
    // The overshoot is reflected: 1.25 becomes 0.75 and -0.25 becomes 0.25.
    f = f > 1 ? 2 - f : -f;
    direction_ = -direction_;
  }
  Sample(f);
  if (finished) {
    // Disabled before the handlers run, so one that calls Play leaves the tween enabled.
    SetEnabled(false);
    onFinished.Invoke();
  }
}

}  // namespace engine
