// The show floor's component types (camera, effects and audio), for main() and the tests to register.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterShowComponents(engine::ComponentRegistry& registry);

}  // namespace game
