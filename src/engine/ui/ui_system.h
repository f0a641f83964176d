// UiSystem: sends pointer presses, drags and releases to the UI at the start of each frame.
// A press goes to the topmost raycast target under it (canvases by sortingOrder, then
// elements in reverse drawing order) and from there to the nearest press, drag and click
// handlers on that object or above it. A click is a release over the same click handler.
// Only screen-space canvases take presses.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer_events.h"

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

  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> raycastOrder_;  // reused: keyboard navigation raycasts every frame
  std::map<int64_t, Press> presses_;
};

}  // namespace engine
