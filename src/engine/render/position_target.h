// PositionTarget: a component that places its object itself, so animations move it through
// this rather than through the Transform (the UI's RectTransform, by its anchored position).
#pragma once

#include "engine/core/math.h"

namespace engine {

class PositionTarget {
 public:
  virtual ~PositionTarget() = default;
  virtual Vector2 GetAnimatedPosition() const = 0;
  virtual void SetAnimatedPosition(Vector2 position) = 0;
};

}  // namespace engine
