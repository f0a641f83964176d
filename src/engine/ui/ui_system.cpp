/*
 * Turns queued pointer events into calls on UI components, and keeps a flat copy of the shown
 * canvases that raycasts search instead of walking the tree. Changes to canvases, graphics and
 * parents raise structure_; the work waits until Refresh, which rebuilds everything when that
 * number moved and otherwise compares stored values. Raycast refreshes first, so presses and
 * releases see the current layout. A press remembers its handlers under the pointer's id, and
 * later moves and the release go to those, whatever lies under the pointer by then.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

namespace {

// The nearest shown component of kind H on this object or above it.
template <class H>
Component* NearestHandler(GameObject* from) {
  // A disabled handler is passed over and the search goes on upwards; on one object the first
  // match in component order wins.
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->destroyRequested()) return c.get();
  return nullptr;
}

template <class H>
H* Live(const HandleBase& h) {
  // Checked again at every call, because a handler may be disabled between press and release. The
  // dynamic_cast gives nullptr when the component lacks H, as with a press handler that is no
  // PointerUpHandler.
  auto* c = static_cast<Component*>(h.GetObject());
  return c && c->isActiveAndEnabled() && !c->destroyRequested() ? dynamic_cast<H*>(c) : nullptr;
}

PointerEventData Data(const PointerEvent& e, Vector2 pressPosition, Vector2 last) {
  return {e.id, e.position, pressPosition, e.position - last};
}

}  // namespace

void UiSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
  ++structure_;
}

void UiSystem::RemoveCanvas(Canvas* c) {
  std::erase(canvases_, c);
  ++structure_;
}

void UiSystem::MarkChanged(const Component& c) {
  if (auto* ui = c.gameObject()->world().GetSystem<UiSystem>()) ui->MarkChanged();
}

namespace {

bool Shown(const GameObject* go) { return go->activeSelf() && !go->destroyRequested(); }

bool Hits(const Graphic* g) { return g->raycastTarget && g->enabled() && !g->destroyRequested(); }

}  // namespace

UiSystem::Shape UiSystem::ShapeOf(const Node& n) {
  // Without a RectTransform the shape is all zeros and so compares equal each time; such an object
  // takes its parent's frame unchanged.
  const RectTransform* r = n.rect;
  if (!r) return {};
  const Vector3 s = r->transform()->localScale();
  return {{r->anchorMin.x, r->anchorMin.y, r->anchorMax.x, r->anchorMax.y, r->pivot.x, r->pivot.y,
           r->anchoredPosition.x, r->anchoredPosition.y, r->sizeDelta.x, r->sizeDelta.y, s.x, s.y}};
}

UiSystem::Shape UiSystem::ShapeOf(const Canvas& c) {
  return {{static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), static_cast<float>(c.uiScaleMode),
           c.referenceResolution.x, c.referenceResolution.y, c.matchWidthOrHeight, 0, 0, 0, 0, 0, 0}};
}

// One walk of the tree, as Canvas::ForEachGraphic draws it; objects with no graphic below them
// are left out, so that every object kept has a graphic whose hiding marks the tree changed.
void UiSystem::Visit(GameObject* go, int up, const UiFrame& frame) const {
  const size_t self = nodes_.size(), graphicsBefore = laidOut_.size();
  nodes_.push_back({go, go->GetComponent<RectTransform>(), up, frame, {}});
  nodes_.back().shape = up < 0 ? ShapeOf(*roots_.back().canvas) : ShapeOf(nodes_.back());
  for (auto& c : go->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->destroyRequested()) {
      laidOut_.push_back({g, frame.screenRect(), Hits(g)});
      nodeOf_.push_back(static_cast<uint32_t>(self));
    }
  for (Transform* child : go->transform()->children()) {
    GameObject* cg = child->gameObject();
    if (!Shown(cg)) continue;
    const auto* rt = cg->GetComponent<RectTransform>();
    Visit(cg, static_cast<int>(self), rt ? rt->FrameIn(frame) : frame);
  }
  // Nothing below added a graphic, so this node is the last one again (its children removed
  // themselves) and cutting the tail leaves the other indices valid.
  if (laidOut_.size() == graphicsBefore) nodes_.resize(self);
}

void UiSystem::Rebuild() const {
  nodes_.clear();
  nodeOf_.clear();
  laidOut_.clear();
  roots_.clear();
  rootParents_.clear();
  rootSorting_.clear();
  for (Canvas* c : canvases_) {
    if (c->renderMode != CanvasRenderMode::ScreenSpaceOverlay || !c->isRootCanvas() || !c->isActiveAndEnabled())
      continue;
    const size_t begin = laidOut_.size();
    // Pushed before Visit, which reads roots_.back() for the canvas's shape; the end is filled in
    // afterwards.
    roots_.push_back({c, begin, begin});
    Visit(c->gameObject(), -1, c->RootFrame());
    roots_.back().end = laidOut_.size();
    rootParents_.push_back(c->transform()->parent());
    rootSorting_.push_back(c->sortingOrder);
  }
  SortRaycastOrder();
  built_ = structure_;
  ++treeVersion_;
  ++layoutVersion_;
}

void UiSystem::SortRaycastOrder() const {
  raycastOrder_.resize(roots_.size());
  for (size_t i = 0; i < roots_.size(); ++i) raycastOrder_[i] = i;
  // Highest sortingOrder first, then the larger instance id: orders 0, 5, 5 with ids 10, 11, 12
  // give the indices 2, 1, 0.
  std::sort(raycastOrder_.begin(), raycastOrder_.end(), [this](size_t i, size_t j) {
    const Canvas* a = roots_[i].canvas;
    const Canvas* b = roots_[j].canvas;
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder > b->sortingOrder
                                              : a->GetInstanceID() > b->GetInstanceID();
  });
}

uint64_t UiSystem::Refresh() const {
  // RemoveCanvas raises structure_, so a removed canvas is dropped here before its raw pointer in
  // roots_ is read below.
  if (built_ != structure_) {
    Rebuild();
    return layoutVersion_;
  }
  bool changed = false;
  for (size_t r = 0; r < roots_.size(); ++r) {
    const Canvas* c = roots_[r].canvas;
    if (c->renderMode != CanvasRenderMode::ScreenSpaceOverlay || c->transform()->parent() != rootParents_[r]) {
      Rebuild();
      return layoutVersion_;
    }
    if (c->sortingOrder != rootSorting_[r]) rootSorting_[r] = c->sortingOrder, changed = true;
  }
  if (changed) SortRaycastOrder();
  // Only what the frames are made of is compared; they are composed again only when it changed.
  // An object hidden or being destroyed changes the tree.
  bool moved = false;
  // Root nodes come in roots_ order, but a canvas without graphics has no node, so r moves on
  // until the objects match.
  size_t r = 0;
  for (Node& n : nodes_) {
    Shape shape;
    if (n.up < 0) {
      while (roots_[r].canvas->gameObject() != n.object) ++r;
      shape = ShapeOf(*roots_[r].canvas);
    } else {
      if (!Shown(n.object)) {
        Rebuild();
        return layoutVersion_;
      }
      shape = ShapeOf(n);
    }
    if (!(shape == n.shape)) n.shape = shape, moved = true;
  }
  if (moved) {
    r = 0;
    // Parents precede children in nodes_, so the parent's frame is already the new one when a
    // child is composed from it.
    for (Node& n : nodes_) {
      if (n.up < 0) {
        while (roots_[r].canvas->gameObject() != n.object) ++r;
        n.frame = roots_[r].canvas->RootFrame();
        continue;
      }
      const UiFrame& parent = nodes_[static_cast<size_t>(n.up)].frame;
      n.frame = n.rect ? n.rect->FrameIn(parent) : parent;
    }
  }
  for (size_t i = 0; i < laidOut_.size(); ++i) {
    LaidOut& g = laidOut_[i];
    // Hits is asked again on every refresh, because raycastTarget is a plain field whose change
    // does not raise structure_. Rectangles follow from the frames, so they are read only when
    // something moved.
    const bool hit = Hits(g.graphic);
    if (hit != g.hit) g.hit = hit, changed = true;
    if (!moved) continue;
    const Rect screen = nodes_[nodeOf_[i]].frame.screenRect();
    if (!(screen == g.screen)) g.screen = screen, changed = true;
  }
  if (changed) ++layoutVersion_;
  return layoutVersion_;
}

void Graphic::OnEnable() { UiSystem::MarkChanged(*this); }
void Graphic::OnDisable() { UiSystem::MarkChanged(*this); }

int UiSystem::RaycastLaidOut(Vector2 p) const {
  for (size_t r : raycastOrder_) {
    const CanvasRange& range = roots_[r];
    // Backwards, since later graphics draw on top: for begin 3 and end 6 this tests 5, 4, 3, and
    // an empty range tests none.
    for (size_t i = range.end; i-- > range.begin;)
      if (laidOut_[i].hit && laidOut_[i].screen.Contains(p)) return static_cast<int>(i);
  }
  return -1;
}

Graphic* UiSystem::Raycast(Vector2 p) const {
  Refresh();
  const int i = RaycastLaidOut(p);
  return i < 0 ? nullptr : laidOut_[static_cast<size_t>(i)].graphic;
}

void UiSystem::PressAt(const PointerEvent& e) {
  Press press{{}, {}, {}, e.position, e.position};
  if (Graphic* g = Raycast(e.position)) {
    GameObject* go = g->gameObject();
    press.down.Reset(NearestHandler<PointerDownHandler>(go));
    press.drag.Reset(NearestHandler<DragHandler>(go));
    press.click.Reset(NearestHandler<PointerClickHandler>(go));
  }
  // Stored even when nothing was hit, and before the handler runs, so that an event sent from
  // within it finds this press.
  presses_[e.id] = press;
  if (auto* h = Live<PointerDownHandler>(press.down)) h->OnPointerDown(Data(e, e.position, e.position));
}

void UiSystem::DragWith(const PointerEvent& e) {
  auto it = presses_.find(e.id);
  if (it == presses_.end()) return;
  Press& press = it->second;
  // The old position is kept aside for the delta: after a press at x 10, moves to 14 and 15 report
  // 4 and then 1.
  const Vector2 last = press.last;
  press.last = e.position;
  if (auto* h = Live<DragHandler>(press.drag)) h->OnDrag(Data(e, press.pressPosition, last));
}

void UiSystem::Release(const PointerEvent& e) {
  auto it = presses_.find(e.id);
  if (it == presses_.end()) return;
  // Copied and erased before any handler runs, so the press is over even if a handler sends
  // further events.
  const Press press = it->second;
  presses_.erase(it);
  if (auto* h = Live<PointerUpHandler>(press.down)) h->OnPointerUp(Data(e, press.pressPosition, press.last));
  if (!press.click.GetObject()) return;
  // Cast anew after OnPointerUp, so a panel which that handler opened over the button stops the
  // click.
  Graphic* g = Raycast(e.position);
  Component* over = g ? NearestHandler<PointerClickHandler>(g->gameObject()) : nullptr;
  if (over != press.click.GetObject()) return;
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
