/*
 * Converts points between world, viewport and screen space for an orthographic camera, and
 * registers the camera with the world's RenderSystem while it is enabled. Both screen conversions
 * go through the viewport ones, adding just the pixel scale and the y flip. Position, size and
 * Screen are read on each call, so no result is cached.
 */
#include "engine/render/camera.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace engine {

ENGINE_COMPONENT(Camera, ENGINE_FIELD(Camera, orthographicSize), ENGINE_FIELD(Camera, backgroundColor));

Camera* Camera::main() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  auto* rs = w->GetSystem<RenderSystem>();
  return rs ? rs->mainCamera() : nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

View Camera::view() const { return MakeView(Screen::width(), Screen::height()); }

View Camera::MakeView(int widthPixels, int heightPixels) const {
  const Vector3 p = transform()->position();
  return {{p.x, p.y}, orthographicSize, widthPixels, heightPixels};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 p = transform()->position();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // A zero size would divide by zero, so every point lands at the view's centre with its depth
  // kept.
  if (halfH == 0) return {0.5f, 0.5f, world.z - p.z};
  return {0.5f + (world.x - p.x) / (2 * halfW), 0.5f + (world.y - p.y) / (2 * halfH), world.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Vector3 p = transform()->position();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {p.x + (v.x - 0.5f) * 2 * halfW, p.y + (v.y - 0.5f) * 2 * halfH, p.z + v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  // Viewport y runs up and screen y down: with 600 rows, viewport y 0.75 becomes pixel 150.
  return {v.x * Screen::width(), (1 - v.y) * Screen::height(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  return ViewportToWorldPoint({s.x / Screen::width(), 1 - s.y / Screen::height(), s.z});
}

void Camera::OnEnable() { RenderSystem::Of(gameObject()->world()).AddCamera(this); }

void Camera::OnDisable() {
  // The system is looked up and tested, so disabling also works in a world that has none.
  if (auto* rs = gameObject()->world().GetSystem<RenderSystem>()) rs->RemoveCamera(this);
}

}  // namespace engine
