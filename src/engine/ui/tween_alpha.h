// TweenAlpha: fades the alpha of the graphics on its object (sprite renderer, image, text;
// with includeChildren also those below) from `from` to `to` over `duration` seconds after
// `delay`. It runs while enabled; a Once tween disables itself at the end and calls
// onFinished. Game time unless ignoreTimeScale.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class TweenStyle { Once, Loop, PingPong };

class TweenAlpha : public Component {
 public:
  float from = 1, to = 0;
  float duration = 1;
  float delay = 0;
  bool ignoreTimeScale = false;
  TweenStyle style = TweenStyle::Once;
  bool includeChildren = false;
  Event<> onFinished;

  // Back to the start of the current direction (from for forwards), shown at once.
  void ResetToBeginning();
  // Runs (enabling the tween) towards `to`, or towards `from` in reverse.
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Shows the fade at this point (0 = from, 1 = to).
  void Sample(float factor);
  float tweenFactor() const { return factor_; }
  float value() const { return from + (to - from) * factor_; }

  void OnEnable() override { waited_ = 0; }
  void Update() override;

 private:
  void Apply(float alpha);
  float factor_ = 0;
  float waited_ = 0;
  int direction_ = 1;
};

}  // namespace engine
