/*
 * Fades a full-screen image by rewriting its alpha from elapsed unscaled time. loadIn and loadOut
 * set the starting alpha, raise the click blocker and set their own flag while clearing the
 * other's; Update then advances the running fade and clears its flag at the end. Only a finished
 * fade-in lowers the blocker.
 */
#include "game/flow/fade_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(FadeScript, ENGINE_FIELD(FadeScript, blockClick), ENGINE_FIELD(FadeScript, img),
                 ENGINE_FIELD(FadeScript, colorNormal));
ENGINE_METHODS(FadeScript, ENGINE_METHOD(FadeScript, offblock));

void FadeScript::Awake() {
  // setAlpha changes nothing but the alpha of this copy, so a colorNormal changed later does not
  // reach the fade.
  colorTemp = Color32::From(colorNormal);
  if (blockClick) blockClick->SetActive(true);
}

void FadeScript::setAlpha(int alpha) {
  colorTemp.a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
  if (img) img->color = colorTemp.ToColor();
}

void FadeScript::loadIn(float duration) {
  isLoadIn = true;
  isLoadOut = false;
  isPlay = true;
  setAlpha(255);
  timeMax = duration;
  if (blockClick) blockClick->SetActive(true);
  timer = 0;
}

void FadeScript::loadOut(float duration) {
  isLoadIn = false;
  isLoadOut = true;
  isPlay = false;
  setAlpha(0);
  timeMax = duration;
  if (blockClick) blockClick->SetActive(true);
  timerII = 0;
}

void FadeScript::offblock() {
  if (blockClick) blockClick->SetActive(false);
}

void FadeScript::Update() {
  const float dt = Time::unscaledDeltaTime();
  if (isLoadIn) {
    timer += dt;
    // With timeMax 0.5 and timer 0.125 the alpha is 0.75 * 255 = 191.25, cut to 191. A zero
    // duration takes the else branch at once, so nothing is divided by zero.
    if (timer < timeMax) {
      setAlpha(static_cast<int>(std::trunc((timeMax - timer) / timeMax * 255.f)));
    } else {
      // The last step would leave a trace of the fade over the battle (a few percent).
      setAlpha(0);
      isLoadIn = false;
      timer = 0;
      offblock();
    }
    if (isLoadOut) isLoadIn = false;
  } else if (isLoadOut) {
    timerII += dt;
    if (timerII < timeMax) {
      // Rises where the fade-in falls: 0.125 of 0.5 seconds gives 63.
      setAlpha(static_cast<int>(std::trunc(timerII / timeMax * 255.f)));
    } else {
      // Fully covered, and the blocker stays up: a scene load follows a fade-out.
      setAlpha(255);
      isLoadOut = false;
      timerII = 0;
    }
  }
}

}  // namespace game
