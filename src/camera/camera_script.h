// CameraScript: the battle camera that frames the fighters.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace engine {
class Transform;
}

namespace game {

class CameraScript : public engine::Component {
 public:
  static inline engine::Handle<CameraScript> Instance;
  engine::Handle<engine::Transform> player;  // the player's centre point

  // Stops tracking the fighter whose centre point has this instance id.
  virtual void _RemoveTarger(uint64_t centreId);
  // Glides back to the player's fighter.
  virtual void slowCam();
};

}  // namespace game
