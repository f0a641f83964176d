// AutoCheckOut: moves a fighter's centre point onto its head while it lies dead, so the
// camera keeps following the head, and back onto the root after a revive.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Transform;
}

namespace game {

class AutoCheckOut : public engine::Component {
 public:
  engine::Handle<engine::Transform> headPlayer;
  engine::Handle<engine::Transform> _parent;

  void _findParentHead();
  void findParentPlayer();
  void Start() override;
};

}  // namespace game
