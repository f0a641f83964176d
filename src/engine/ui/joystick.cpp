/*
 * Turns a press and the drag after it into a stick vector no longer than 1. OnPointerDown marks
 * the stick held and passes the same event to OnDrag, so a press alone already gives a value;
 * OnDrag ignores moves while the stick is not held. Each result goes through SetValue, which keeps
 * it for the getters and writes it to the input axes.
 */
#include "engine/ui/joystick.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace engine {

ENGINE_COMPONENT(Joystick, ENGINE_FIELD(Joystick, axisX), ENGINE_FIELD(Joystick, axisY),
                 ENGINE_FIELD(Joystick, deadZone), ENGINE_FIELD(Joystick, handleRange), ENGINE_FIELD(Joystick, dynamic),
                 ENGINE_FIELD(Joystick, interactable), ENGINE_FIELD(Joystick, background),
                 ENGINE_FIELD(Joystick, handle));

RectTransform* Joystick::Base() const { return background ? background.get() : GetComponent<RectTransform>(); }

namespace {
// Moves an element by a screen offset, whatever its pivot.
void Shift(RectTransform* rt, Vector2 screenOffset) { rt->SetScreenPosition(rt->screenPosition() + screenOffset); }
Vector2 Centre(const RectTransform* rt) { return rt->screenRect().center(); }
}  // namespace

void Joystick::SetValue(Vector2 v) {
  value_ = v;
  // An empty axis name leaves that axis unwritten, while value_ still holds the component.
  if (!axisX.empty()) Input::SetAxisSource(axisX, "joystick", v.x);
  if (!axisY.empty()) Input::SetAxisSource(axisY, "joystick", v.y);
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (!interactable) return;
  held_ = true;
  RectTransform* base = Base();
  // Measured from the centre, so the base lands centred on the finger whatever its pivot. The
  // joystick's own rectangle is left in place.
  if (dynamic && base && base != GetComponent<RectTransform>()) Shift(base, e.position - Centre(base));
  OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
  RectTransform* base = Base();
  if (!held_ || !base) return;
  const UiFrame f = base->frame();
  const Rect r = f.screenRect();
  const Vector2 radius{r.width / 2, r.height / 2};
  if (radius.x <= 0 || radius.y <= 0) return;
  const Vector2 center = f.toScreen.Apply(f.rect.center());
  // Screen y grows downwards; the axis grows upwards.
  Vector2 v{(e.position.x - center.x) / radius.x, (center.y - e.position.y) / radius.y};
  const float m = v.magnitude();
  if (dynamic && m > 1 && base != GetComponent<RectTransform>()) {
    // With a radius of 100 px and the finger 150 px to the right, m is 1.5, past is (0.5, 0) and
    // the base moves 50 px, which puts its rim under the finger. The minus on y turns it back to
    // screen direction.
    const Vector2 past = v.normalized() * (m - 1);
    Shift(base, {past.x * radius.x, -past.y * radius.y});
  }
  if (m > 1) v = v.normalized();
  if (m < deadZone) v = {};
  if (handle) {
    const Rect local = f.rect;
    // Worked out in the base's own units, not pixels: v.x of 0.5 in a base 200 wide gives 50 with
    // handleRange 1.
    handle->anchoredPosition = {v.x * local.width / 2 * handleRange, v.y * local.height / 2 * handleRange};
  }
  SetValue(v);
}

void Joystick::OnPointerUp(const PointerEventData&) {
  held_ = false;
  if (handle) handle->anchoredPosition = {};
  SetValue({});
}

void Joystick::OnDisable() {
  held_ = false;
  if (handle) handle->anchoredPosition = {};
  SetValue({});
}

}  // namespace engine
