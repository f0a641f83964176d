// UiSystem: sends pointer presses, drags and releases to the UI at the start of each frame.
// A press goes to the topmost raycast target under it (canvases by sortingOrder, then
// elements in reverse drawing order) and from there to the nearest press, drag and click
// handlers on that object or above it. A click is a release over the same click handler.
// Only screen-space canvases take presses. The graphics of the shown canvases are laid out once
// and kept: rebuilt when the UI's tree changed (a graphic, selectable or canvas shown or hidden,
// an object re-parented), their rectangles checked against the last frame's when asked.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem : public WorldSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Ui; }
  static UiSystem& Of(World& world) { return world.GetOrCreateSystem<UiSystem>(); }

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  // The shown canvases, in the order they were shown.
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // The topmost shown raycast target at this screen point, or nullptr.
  Graphic* Raycast(Vector2 screenPoint) const;

  // A graphic of a shown screen-space root canvas, laid out; `hit` when it takes presses now.
  struct LaidOut {
    Graphic* graphic;
    Rect screen;
    bool hit;
  };
  struct CanvasRange {
    Canvas* canvas;
    size_t begin, end;  // into laidOut()
  };
  // Brings the layout up to date. Returns a number that changes whenever anything a raycast
  // depends on changed (tree, rectangles, which graphics take presses) since it last changed.
  uint64_t Refresh() const;
  // Changes when laidOut() was rebuilt (its indices mean other graphics).
  uint64_t treeVersion() const { return treeVersion_; }
  // By canvas in the order shown, each canvas's graphics in drawing order; as of Refresh().
  const std::vector<LaidOut>& laidOut() const { return laidOut_; }
  const std::vector<CanvasRange>& laidOutCanvases() const { return roots_; }
  // The frame laidOut()[i] draws in, as of Refresh().
  const UiFrame& laidOutFrame(size_t i) const { return nodes_[nodeOf_[i]].frame; }
  // The laid-out graphic a raycast at this point finds (as of Refresh()), as an index into
  // laidOut(), or -1.
  int RaycastLaidOut(Vector2 screenPoint) const;
  // Something the layout's tree depends on was shown, hidden, added or removed.
  void MarkChanged() { ++structure_; }
  static void MarkChanged(const Component& c);
  void ParentChanged(Transform*) override { ++structure_; }
  bool IsPointerOverUi(Vector2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
  // Sends one event now (BeginFrame sends those queued in PointerEvents).
  void Dispatch(const PointerEvent& e);

  void BeginFrame() override;

 private:
  struct Press {
    HandleBase down, drag, click;
    Vector2 pressPosition, last;
  };
  void PressAt(const PointerEvent& e);
  void DragWith(const PointerEvent& e);
  void Release(const PointerEvent& e);

  // An object on the path from a root canvas to a graphic, with its frame as of Refresh().
  // What its frame is made of, compared each refresh so that an unchanged UI composes nothing.
  struct Shape {
    float v[12];
    bool operator==(const Shape&) const = default;
  };
  struct Node {
    GameObject* object;
    const RectTransform* rect;
    int up;  // the parent's node, -1 for the canvas
    UiFrame frame;
    Shape shape;
  };
  static Shape ShapeOf(const Node& n);
  static Shape ShapeOf(const Canvas& root);
  void Rebuild() const;
  void Visit(GameObject* go, int up, const UiFrame& frame) const;
  void SortRaycastOrder() const;

  std::vector<Canvas*> canvases_;
  uint64_t structure_ = 1;
  mutable uint64_t built_ = 0, treeVersion_ = 0, layoutVersion_ = 0;
  mutable std::vector<Node> nodes_;
  mutable std::vector<uint32_t> nodeOf_;  // per laid-out graphic
  mutable std::vector<LaidOut> laidOut_;
  mutable std::vector<CanvasRange> roots_;
  mutable std::vector<Transform*> rootParents_;
  mutable std::vector<int> rootSorting_;
  mutable std::vector<size_t> raycastOrder_;  // roots_ by sortingOrder, then newest first
  std::map<int64_t, Press> presses_;
};

}  // namespace engine
