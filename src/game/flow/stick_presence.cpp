#include "game/flow/stick_presence.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(StickPresence, ENGINE_FIELD(StickPresence, joystick));

void StickPresence::Start() {
  if (!joystick) joystick = GetComponent<Joystick>();
  images_.clear();
  for (Image* image : GetComponentsInChildren<Image>(true)) images_.push_back({image, image->color.a});
  // Hidden until a touch or a click in the battle: at the opening the view is wide and the
  // corner lies over the player's start.
  Show(false);
}

void StickPresence::Show(bool on) {
  shown_ = on;
  for (auto& p : images_)
    if (p.image) p.image->color.a = on ? p.alpha : 0.f;
}

void StickPresence::Update() {
  const float kx = Input::GetAxisSource("Horizontal", "keyboard");
  const float ky = Input::GetAxisSource("Vertical", "keyboard");
  const bool keys = Input::keyBits().down != 0 || kx != 0 || ky != 0;
  // A press on the stick itself shows it too: online, presses reach only the UI, never a frame.
  if (Input::GetMouseButtonDown() || (joystick && joystick->isHeld())) {
    if (!shown_) Show(true);
  } else if (keys && shown_ && !(joystick && joystick->isHeld())) {
    Show(false);
  }
  // Not held: the knob shows the keyboard's stick (centred when no key is down).
  if (joystick && !joystick->isHeld() && joystick->handle) {
    RectTransform* base = joystick->background ? joystick->background.get() : GetComponent<RectTransform>();
    if (!base) return;
    Vector2 v{kx, ky};
    if (v.magnitude() > 1) v = v.normalized();
    const Vector2 size = base->sizeDelta;
    joystick->handle->anchoredPosition = {v.x * size.x / 2 * joystick->handleRange,
                                          v.y * size.y / 2 * joystick->handleRange};
  }
}

}  // namespace game
