#include "engine/ui/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr float kRepeatDelay = 0.45f;  // seconds a direction is held before it repeats
constexpr float kRepeatEvery = 0.12f;

enum Kind : uint8_t { kNone, kButton, kToggle, kSlider };

// Read through the kind found with the element: no cast per frame.
bool Interactable(Component* c, uint8_t kind) {
  switch (kind) {
    case kButton: return static_cast<Button*>(c)->interactable;
    case kToggle: return static_cast<Toggle*>(c)->interactable;
    case kSlider: return static_cast<Slider*>(c)->interactable;
    default: return false;
  }
}

bool Held(KeyCode k) { return Input::GetKey(k); }

}  // namespace

UiNavigation& UiNavigation::Of(World& world) {
  UiNavigation& nav = world.GetOrCreateSystem<UiNavigation>();
  // Of may be called many times; the flag keeps the system from being added to the renderer twice.
  if (!nav.registered_) {
    RenderSystem::Of(world).Add(&nav, DrawLayer::Overlay, std::numeric_limits<uint64_t>::max());
    nav.registered_ = true;
  }
  return nav;
}

UiNavigation::~UiNavigation() = default;

Component* UiNavigation::focused() const {
  // The unchecked cast relies on focused_ being given nothing but components. An object waiting
  // for destruction already counts as gone.
  auto* c = static_cast<Component*>(focused_.GetObject());
  return c && !c->destroyRequested() ? c : nullptr;
}

void UiNavigation::SetFocus(Component* c) {
  // Reachability is not checked here; the next BeginFrame moves the focus on if this element
  // cannot take it.
  focused_.Reset(c);
  shown_ = c != nullptr;
}

void UiNavigation::SetKeysInPlay(bool inPlay) {
  if (inPlay == keysInPlay_) return;
  keysInPlay_ = inPlay;
  if (inPlay) shown_ = false, staleHold_ = true;
}

// The nearest element above this object (or on it) that can take the focus, and its kind; the
// first in component order where one object has two.
Component* UiNavigation::SelectableAbove(const GameObject* go, uint8_t& kind) const {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    const GameObject* at = t->gameObject();
    const Selectable* found = nullptr;
    int onObject = 0;
    for (const Selectable& s : selectables_)
      if (s.component->gameObject() == at) found = &s, ++onObject;
    if (onObject > 1)
      for (const auto& c : at->components())
        for (const Selectable& s : selectables_)
          if (s.component == c.get()) {
            kind = s.kind;
            return s.component;
          }
    if (found) {
      kind = found->kind;
      return found->component;
    }
  }
  kind = kNone;
  return nullptr;
}

std::vector<UiNavigation::Target> UiNavigation::Targets() const {
  UpdateTargets();
  return targets_;
}

void UiNavigation::UpdateTargets() const {
  World* w = World::CurrentOrNull();
  const UiSystem* ui = w ? w->GetSystem<UiSystem>() : nullptr;
  if (!ui) {
    targets_.clear();
    seenUi_ = nullptr;
    return;
  }
  const uint64_t layout = ui->Refresh();
  const std::vector<UiSystem::LaidOut>& laid = ui->laidOut();
  bool changed = ui != seenUi_ || layout != seenLayout_;
  bool stale = ui != seenUi_ || ui->treeVersion() != seenTree_;
  // Only while the tree is unchanged are the kept elements sure to be alive: a destroyed one
  // changed the tree on its way out.
  if (!stale)
    for (const Reach& r : reach_)
      if (r.selectable && r.selectable->destroyRequested()) stale = true;  // its OnDisable comes later
  if (stale) {
    // The shown elements from the world's type index, not a cast of every component above
    // every graphic.
    selectables_.clear();
    auto collect = [&](const std::vector<Component*>& all, uint8_t kind) {
      for (Component* c : all)
        if (c->isActiveAndEnabled() && !c->destroyRequested()) selectables_.push_back({c, kind});
    };
    collect(w->ComponentsOfType<Button>(), kButton);
    collect(w->ComponentsOfType<Toggle>(), kToggle);
    collect(w->ComponentsOfType<Slider>(), kSlider);
    reach_.resize(laid.size());
    for (size_t i = 0; i < laid.size(); ++i) {
      Reach& r = reach_[i];
      r.selectable = SelectableAbove(laid[i].graphic->gameObject(), r.kind);
      r.interactable = r.selectable && Interactable(r.selectable, r.kind);
      r.rectFrom = -1;
      if (!r.selectable) continue;
      for (size_t j = 0; j < laid.size() && r.rectFrom < 0; ++j)
        if (laid[j].graphic->gameObject() == r.selectable->gameObject()) r.rectFrom = static_cast<int>(j);
    }
    seenTree_ = ui->treeVersion();
    changed = true;
  }
  for (Reach& r : reach_)
    if (r.selectable && Interactable(r.selectable, r.kind) != r.interactable)
      r.interactable = !r.interactable, changed = true;
  seenUi_ = ui;
  seenLayout_ = layout;
  if (changed) CollectTargets(*ui);
}

// In the canvases' order, drawing order within: each element a raycast target leads to, once,
// if a tap on its centre lands on it rather than on something drawn over it.
void UiNavigation::CollectTargets(const UiSystem& ui) const {
  targets_.clear();
  const std::vector<UiSystem::LaidOut>& laid = ui.laidOut();
  for (size_t i = 0; i < laid.size(); ++i) {
    const Reach& r = reach_[i];
    if (!laid[i].hit || !r.selectable || !r.interactable) continue;
    if (Find(targets_, r.selectable)) continue;
    Rect rect;
    if (r.rectFrom >= 0) {
      rect = laid[static_cast<size_t>(r.rectFrom)].screen;
    } else {
      const auto* rt = r.selectable->GetComponent<RectTransform>();
      if (!rt) continue;
      rect = rt->screenRect();
    }
    const int top = ui.RaycastLaidOut(rect.center());
    if (top < 0 || reach_[static_cast<size_t>(top)].selectable != r.selectable) continue;
    targets_.push_back({r.selectable, rect});
  }
}

Component* UiNavigation::MainTarget(const std::vector<Target>& targets) {
  // The list must not be empty, as front() below has no fallback; BeginFrame returns before
  // calling this with an empty one.
  for (const Target& t : targets)
    if (const auto* b = dynamic_cast<const Button*>(t.component); b && b->defaultFocus) return t.component;
  return targets.front().component;
}

const UiNavigation::Target* UiNavigation::Find(const std::vector<Target>& targets, const Component* c) const {
  // The result points into the given vector and holds only while that vector is unchanged; Step
  // also derives an index from it.
  for (const Target& t : targets)
    if (t.component == c) return &t;
  return nullptr;
}

UiNavigation::Move UiNavigation::ReadMove() {
  if (Input::GetKeyDown(KeyCode::Tab)) return Held(KeyCode::Shift) ? Move::Previous : Move::Next;
  const struct {
    KeyCode key;
    Move move;
  } dirs[] = {
      {KeyCode::Left, Move::Left}, {KeyCode::Right, Move::Right}, {KeyCode::Up, Move::Up}, {KeyCode::Down, Move::Down}};
  for (const auto& d : dirs)
    if (Input::GetKeyDown(d.key)) {
      held_ = 0;
      repeatIn_ = kRepeatDelay;
      return d.move;
    }
  if (staleHold_) {
    for (const auto& d : dirs)
      if (Held(d.key)) return Move::None;
    staleHold_ = false;
  }
  for (const auto& d : dirs)
    if (Held(d.key)) {
      held_ += Time::unscaledDeltaTime();
      repeatIn_ -= Time::unscaledDeltaTime();
      if (repeatIn_ > 0) return Move::None;
      repeatIn_ = kRepeatEvery;
      return d.move;
    }
  return Move::None;
}

void UiNavigation::Step(Move m, const std::vector<Target>& targets) {
  const Target* current = Find(targets, focused());
  if (!current) {
    focused_.Reset(targets.front().component);
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(current->component); slider && (m == Move::Left || m == Move::Right)) {
    // A range of 0 to 5 moves by 0.5, or by 1 with whole numbers. Left and right stay with the
    // slider, so the focus leaves it by up, down or Tab.
    const float step = slider->wholeNumbers ? 1.f : (slider->maxValue - slider->minValue) / 10;
    slider->SetValue(slider->value + (m == Move::Right ? step : -step));
    return;
  }
  if (m == Move::Next || m == Move::Previous) {
    const size_t n = targets.size();
    const size_t i = static_cast<size_t>(current - targets.data());
    // Adding n - 1 steps back without taking an unsigned index below zero: with four targets,
    // previous from 0 gives (0 + 3) % 4 = 3.
    focused_.Reset(targets[(i + (m == Move::Next ? 1 : n - 1)) % n].component);
    return;
  }
  // The nearest element lying wholly beyond this one's edge that way; those in line with it
  // (their spans overlap across the move) come first.
  const Rect& from = current->rect;
  const bool horizontal = m == Move::Left || m == Move::Right;
  const Target* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Target& t : targets) {
    if (&t == current) continue;
    const Rect& r = t.rect;
    float gap = 0;
    switch (m) {
      case Move::Left: gap = from.xMin() - r.xMax(); break;
      case Move::Right: gap = r.xMin() - from.xMax(); break;
      // Up means smaller y here, as screen y grows downwards.
      case Move::Up: gap = from.yMin() - r.yMax(); break;
      default: gap = r.yMin() - from.yMax(); break;
    }
    // Elements overlapping by up to one unit still count as beyond the edge, so touching
    // neighbours are not lost to rounding.
    if (gap < -1) continue;
    // Zero when the spans overlap, otherwise the distance between them.
    const float across = horizontal ? std::max({0.f, r.yMin() - from.yMax(), from.yMin() - r.yMax()})
                                    : std::max({0.f, r.xMin() - from.xMax(), from.xMin() - r.xMax()});
    const Vector2 d = r.center() - from.center();
    // Moving right from a 100 by 40 element at (0, 0): one at (120, 0) scores 20 + 0 + 12 = 32,
    // one of the same size at (110, 60) scores 10 + 40 + 12.5 = 62.5, so the one in line wins
    // though its gap is larger.
    const float score = std::max(gap, 0.f) + 2 * across + 0.1f * std::sqrt(d.x * d.x + d.y * d.y);
    if (score < bestScore) bestScore = score, best = &t;
  }
  // With nothing that way the focus stays; arrows do not wrap round as Tab does.
  if (best) focused_.Reset(best->component);
}

// The last reachable cancel button in drawing order is the one on the topmost panel.
bool UiNavigation::PressCancel() {
  Button* cancel = nullptr;
  for (const Target& t : targets_)
    if (auto* b = dynamic_cast<Button*>(t.component); b && b->cancel) cancel = b;
  if (!cancel) return false;
  Input::UseBackPress();
  cancel->OnPointerClick();
  return true;
}

void UiNavigation::BeginFrame() {
  if (Input::GetMouseButtonDown()) shown_ = false, pointerMode_ = true;
  UpdateTargets();
  if (Input::BackPressed() && PressCancel()) return;
  // A panel opened over the focus, or the focus went away: the panel's main button takes it,
  // drawn (unless the pointer is in use), so Return presses it at once.
  if (!Find(targets_, focused())) {
    if (targets_.empty()) {
      focused_.Reset(nullptr);
      return;
    }
    focused_.Reset(MainTarget(targets_));
    shown_ = !pointerMode_;
  }
  if (Input::textEntry() || keysInPlay_) return;  // the keys are typing, or steering a fighter
  const Move m = ReadMove();
  const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
  if (m != Move::None) pointerMode_ = false;
  // No key and a focus still shown where it was: nothing to look for this frame.
  const Component* f = focused();
  if (m == Move::None && !submit && (!shown_ || (f && f->isActiveAndEnabled()))) return;
  const std::vector<Target>& targets = targets_;
  if (targets.empty()) return;
  if (shown_ && !Find(targets, focused())) focused_.Reset(targets.front().component);
  if (m != Move::None) {
    if (shown_) Step(m, targets);
    else if (!Find(targets, focused())) focused_.Reset(targets.front().component);
    shown_ = true;
    return;
  }
  if (!submit || !shown_) return;
  if (auto* click = dynamic_cast<PointerClickHandler*>(focused()); click && click->CanClick()) click->OnPointerClick();
}

void UiNavigation::Draw(Painter& painter, const View&) {
  if (!shown_ || Input::textEntry() || keysInPlay_) return;  // a text field has the keyboard, not the focus
  Component* c = focused();
  if (!c || !c->isActiveAndEnabled()) return;
  const auto* rt = c->GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->screenRect();
  constexpr float gap = 5, w = 5;
  const Color ink{1.f, 0.93f, 0.35f, 1};
  painter.FillRect({r.x - gap - w, r.y - gap - w, r.width + 2 * (gap + w), w}, ink);
  painter.FillRect({r.x - gap - w, r.y + r.height + gap, r.width + 2 * (gap + w), w}, ink);
  painter.FillRect({r.x - gap - w, r.y - gap, w, r.height + 2 * gap}, ink);
  painter.FillRect({r.x + r.width + gap, r.y - gap, w, r.height + 2 * gap}, ink);
}

}  // namespace engine
