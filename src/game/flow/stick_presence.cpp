#include "game/flow/stick_presence.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace game {

using namespace engine;

namespace {
const std::string kAxisX = "Horizontal", kAxisY = "Vertical";

// The keys' or the pad's value of an axis, whichever is pushed further.
float KeysOrPad(const std::string& axis) {
  if (axis.empty()) return 0;
  const float keys = Input::GetAxisSource(axis, "keyboard"), pad = Input::GetAxisSource(axis, "gamepad");
  return std::fabs(pad) > std::fabs(keys) ? pad : keys;
}
}  // namespace

ENGINE_COMPONENT(StickPresence, ENGINE_FIELD(StickPresence, joystick), ENGINE_FIELD(StickPresence, ownSide));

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

bool StickPresence::PressOnItsSide() const {
  if (!Input::GetMouseButtonDown()) return false;
  if (!ownSide) return true;
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || Screen::width() <= 0) return true;
  const float middle = static_cast<float>(Screen::width()) / 2;
  const bool stickLeft = rt->screenRect().center().x < middle;
  return (Input::mousePosition().x < middle) == stickLeft;
}

void StickPresence::Update() {
  const std::string& ax = joystick ? joystick->axisX : kAxisX;
  const std::string& ay = joystick ? joystick->axisY : kAxisY;
  const float kx = KeysOrPad(ax), ky = KeysOrPad(ay);
  // The last input came from the keys or the pad when they pushed its axes anew this frame (a
  // key held from before does not hide the stick a press just showed); alone, any key going down
  // is the player's too.
  const bool pushed = (kx != keysX_ || ky != keysY_) && (kx != 0 || ky != 0);
  keysX_ = kx;
  keysY_ = ky;
  const bool keys = (!ownSide && Input::keyBits().down != 0) || pushed;
  // A press on the stick itself shows it too: online, presses reach only the UI, never a frame.
  if (PressOnItsSide() || (joystick && joystick->isHeld())) {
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
