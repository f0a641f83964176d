/*
 * Finds where a canvas lies on the screen and draws the graphics under it. RootFrame() maps canvas
 * units to screen pixels, and a walk down the tree derives each element's frame from its parent's.
 * An overlay canvas normally skips that walk and draws from the layout UiSystem keeps. Enabling
 * registers the canvas with the render and UI systems and disabling removes it from both.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_navigation.h"
#include "engine/ui/ui_system.h"

ENGINE_ENUM(engine::CanvasRenderMode, "ScreenSpaceOverlay", "WorldSpace");
ENGINE_ENUM(engine::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize", "ScaleToFit");

namespace engine {

ENGINE_COMPONENT(Canvas, ENGINE_FIELD(Canvas, renderMode), ENGINE_FIELD(Canvas, sortingOrder),
                 ENGINE_FIELD(Canvas, uiScaleMode), ENGINE_FIELD(Canvas, referenceResolution),
                 ENGINE_FIELD(Canvas, matchWidthOrHeight));

namespace {

// Calls fn for an object's graphics before its children's, which gives the drawing order. A
// disabled graphic drops out alone, while an inactive child takes its whole subtree with it. A
// child without a RectTransform passes its parent's frame on unchanged.
void Visit(const GameObject* go, const UiFrame& frame, const std::function<void(Graphic&, const UiFrame&)>& fn) {
  for (auto& c : go->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->destroyRequested()) fn(*g, frame);
  for (Transform* child : go->transform()->children()) {
    const GameObject* cg = child->gameObject();
    if (!cg->activeSelf() || cg->destroyRequested()) continue;
    const auto* rt = cg->GetComponent<RectTransform>();
    Visit(cg, rt ? rt->FrameIn(frame) : frame, fn);
  }
}

}  // namespace

float Canvas::scaleFactor() const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return 1;
  // Keeps the divisions and logarithms below away from a zero or negative reference size.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (uiScaleMode == CanvasScaleMode::ScaleToFit)
    return std::min(Screen::width() / referenceResolution.x, Screen::height() / referenceResolution.y);
  // Blending logarithms gives a geometric mean. On a 3840x1080 screen with a 1920x1080 reference,
  // w is 1 and h is 0, so a match of 0.5 gives 2^0.5, about 1.41, where a plain average would give
  // 1.5.
  const float w = std::log2(Screen::width() / referenceResolution.x);
  const float h = std::log2(Screen::height() / referenceResolution.y);
  const float m = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(w + (h - w) * m);
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

UiFrame Canvas::RootFrame() const {
  UiFrame f;
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
    const float s = scaleFactor();
    const float H = static_cast<float>(Screen::height());
    // The rectangle is in UI units: a 3840x2160 screen at scale 2 is 1920x1080 units.
    f.rect = {0, 0, Screen::width() / s, H / s};
    // UI y grows upward and screen y downward, hence the negative scale and the offset: y 0 lands
    // on H, and y H / s on 0.
    f.toScreen = {s, 0, 0, -s, 0, H};
    f.onCanvas = true;
    return f;
  }
  const auto* rt = GetComponent<RectTransform>();
  const Vector2 size = rt ? rt->sizeDelta : Vector2{100, 100};
  const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
  // Puts the pivot at the origin: a size of 100 with pivot 0.5 runs from -50 to 50.
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  f.inWorld = true;
  const Camera* cam = Camera::main();
  // This return leaves before onCanvas is set, and ForEachGraphic() walks only a frame that has
  // it.
  if (!cam) return f;  // nothing to see it through
  const Vector3 p = transform()->position(), s = transform()->lossyScale();
  // Applied from right to left: canvas units are scaled to world size, moved to the canvas
  // position, then mapped to the screen by the camera.
  f.toScreen = cam->view().WorldToScreenMap() * Affine2::Translate({p.x, p.y}) * Affine2::Scale({s.x, s.y});
  f.onCanvas = true;
  return f;
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&, const UiFrame&)>& fn) const {
  if (!isActiveAndEnabled()) return;
  const UiFrame root = RootFrame();
  if (root.onCanvas) Visit(gameObject(), root, fn);
}

void Canvas::Draw(Painter& painter, const View&) {
  if (!isRootCanvas()) return;
  // A screen-space canvas draws from the UI's kept layout: no walk of its tree each frame.
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay)
    if (const auto* ui = gameObject()->world().GetSystem<UiSystem>()) {
      // Must come before the ranges are read, since they and the indexes into laidOut() belong to
      // the refreshed layout.
      ui->Refresh();
      for (const UiSystem::CanvasRange& range : ui->laidOutCanvases())
        if (range.canvas == this) {
          for (size_t i = range.begin; i < range.end; ++i)
            if (Graphic* g = ui->laidOut()[i].graphic; !g->destroyRequested())
              g->DrawGraphic(painter, ui->laidOutFrame(i));
          return;
        }
    }
  // Reached by world-space canvases, and by overlay ones when there is no UiSystem or it holds no
  // range for them.
  ForEachGraphic([&](Graphic& g, const UiFrame& f) { g.DrawGraphic(painter, f); });
}

void Canvas::OnEnable() {
  World& w = gameObject()->world();
  // The layer is chosen once, on enabling; changing renderMode later does not move the canvas to
  // the other layer.
  const DrawLayer layer = renderMode == CanvasRenderMode::WorldSpace ? DrawLayer::World : DrawLayer::Overlay;
  RenderSystem::Of(w).Add(this, layer, GetInstanceID());
  UiSystem::Of(w).AddCanvas(this);
  UiNavigation::Of(w);
}

void Canvas::OnDisable() {
  World& w = gameObject()->world();
  // Looks the systems up and tests for null, so disabling also works in a world that lacks them.
  if (auto* rs = w.GetSystem<RenderSystem>()) rs->Remove(this);
  if (auto* ui = w.GetSystem<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace engine
