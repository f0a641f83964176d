// The fight floor's component types (fighters, weapons and combat), for main() and the tests to register.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterFightComponents(engine::ComponentRegistry& registry);

}  // namespace game
