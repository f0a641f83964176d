/*
 * Registers the component and gives its direction switch an empty body.
 */
#include "fighter/enemy_movement.h"

#include "engine/core/component_registry.h"

namespace game {

RAGBRAWL_COMPONENT(EnemyMovement);

void EnemyMovement::switchDirection() {}

}  // namespace game
