/*
 * Turns pointer events into press, drag, release and click calls on UI components. The press picks
 * the handlers by raycast and stores them in presses_ under the pointer's id; later events with
 * that id use the stored ones, so a drag stays with the element it began on. The handlers are kept
 * as handles and checked again by Live before each call, as an element may be hidden or destroyed
 * between events.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

namespace {

// The nearest shown component of kind H on this object or above it.
template <class H>
Component* NearestHandler(GameObject* from) {
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->destroyRequested()) return c.get();
  return nullptr;
}

template <class H>
H* Live(const HandleBase& h) {
  // Also null when the component is not an H, which lets Release ask the stored press handler
  // whether it takes releases too.
  auto* c = static_cast<Component*>(h.GetObject());
  return c && c->isActiveAndEnabled() && !c->destroyRequested() ? dynamic_cast<H*>(c) : nullptr;
}

PointerEventData Data(const PointerEvent& e, Vector2 pressPosition, Vector2 last) {
  return {e.id, e.position, pressPosition, e.position - last};
}

}  // namespace

void UiSystem::AddCanvas(Canvas* c) {
  // Adding a canvas again keeps its first place.
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }

Graphic* UiSystem::Raycast(Vector2 p) const {
  // Shared by all calls, so nothing run by the walk below may call Raycast again.
  std::vector<Canvas*>& order = raycastOrder_;
  order.clear();
  for (Canvas* c : canvases_)
    if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && c->isRootCanvas() && c->isActiveAndEnabled())
      order.push_back(c);
  // Topmost first; on equal sortingOrder the higher instance id wins, which keeps the result
  // independent of the order in canvases_.
  std::sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder > b->sortingOrder
                                              : a->GetInstanceID() > b->GetInstanceID();
  });
  for (const Canvas* c : order) {
    Graphic* hit = nullptr;
    c->ForEachGraphic([&](Graphic& g, const UiFrame& f) {
      // No early exit: graphics are visited in drawing order, so the last match is the one on top.
      if (g.raycastTarget && f.screenRect().Contains(p)) hit = &g;
    });
    if (hit) return hit;
  }
  return nullptr;
}

void UiSystem::PressAt(const PointerEvent& e) {
  Press press{{}, {}, {}, e.position, e.position};
  if (Graphic* g = Raycast(e.position)) {
    GameObject* go = g->gameObject();
    press.down.Reset(NearestHandler<PointerDownHandler>(go));
    press.drag.Reset(NearestHandler<DragHandler>(go));
    press.click.Reset(NearestHandler<PointerClickHandler>(go));
  }
  // Stored even when nothing was hit, and before the handler runs. A second press with the same id
  // replaces the first.
  presses_[e.id] = press;
  if (auto* h = Live<PointerDownHandler>(press.down)) h->OnPointerDown(Data(e, e.position, e.position));
}

void UiSystem::DragWith(const PointerEvent& e) {
  auto it = presses_.find(e.id);
  if (it == presses_.end()) return;
  Press& press = it->second;
  // Read before it is overwritten, so each drag reports the movement since the previous event: a
  // press at x 10 and moves to 15 and 18 give 5 and 3.
  const Vector2 last = press.last;
  press.last = e.position;
  if (auto* h = Live<DragHandler>(press.drag)) h->OnDrag(Data(e, press.pressPosition, last));
}

void UiSystem::Release(const PointerEvent& e) {
  auto it = presses_.find(e.id);
  if (it == presses_.end()) return;
  // Copied and erased first, so a handler that changes presses_ cannot pull the record away from
  // under this method.
  const Press press = it->second;
  presses_.erase(it);
  if (auto* h = Live<PointerUpHandler>(press.down)) h->OnPointerUp(Data(e, press.pressPosition, press.last));
  if (!press.click.GetObject()) return;
  Graphic* g = Raycast(e.position);
  Component* over = g ? NearestHandler<PointerClickHandler>(g->gameObject()) : nullptr;
  if (over != press.click.GetObject()) return;
  // Checked again here, because the release handler above may have disabled the element.
  if (auto* h = Live<PointerClickHandler>(press.click); h && h->CanClick()) h->OnPointerClick();
}

void UiSystem::Dispatch(const PointerEvent& e) {
  switch (e.phase) {
    case PointerPhase::Down: PressAt(e); break;
    case PointerPhase::Move: DragWith(e); break;
    case PointerPhase::Up: Release(e); break;
  }
}

void UiSystem::BeginFrame() {
  for (const PointerEvent& e : PointerEvents::TakeAll()) Dispatch(e);
}

}  // namespace engine
