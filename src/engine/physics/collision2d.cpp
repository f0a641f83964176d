/*
 * Looks up the other side's transform, null without an object.
 */
#include "engine/physics/collision2d.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Collision2D::transform() const { return gameObject ? gameObject->transform() : nullptr; }

}  // namespace engine
