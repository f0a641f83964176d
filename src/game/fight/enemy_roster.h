// EnemyRoster: the battle's enemies as the level flow found them when it woke. Counting them,
// paying for them and declaring the win is the flow's (EnemiesManager derives from this); the
// camera below the flow only reads the list.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class EnemyRoster : public engine::Component {
 public:
  // The roster last enabled (EnemiesManager::Instance as a roster).
  static inline engine::Handle<EnemyRoster> current;
  std::vector<engine::Handle<engine::GameObject>> enemies;
};

}  // namespace game
