// Camera: an orthographic camera looking down the z axis from its transform's position.
// Viewport points run from (0, 0) at the bottom-left of the view to (1, 1) at the top-right;
// screen points are pixels from the top-left, like Input::mousePosition. The view fills
// Screen; its rotation is ignored.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/view.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view's height, world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The first enabled camera tagged "MainCamera", else the first enabled camera; or nullptr.
  static Camera* main();

  float aspect() const;  // width / height
  int pixelWidth() const;
  int pixelHeight() const;
  // The view at Screen's size (or at the given pixel size).
  View view() const;
  View MakeView(int widthPixels, int heightPixels) const;

  // z of the result: world z minus the camera's z (the distance in front of it).
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // z of the point: the distance in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
