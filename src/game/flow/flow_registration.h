// The flow floor's component types (match, menus, economy and platform services), for main() and the tests to register.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Components, their operations and the menu buttons' calls.
void RegisterFlowComponents(engine::ComponentRegistry& registry);
// Fills the links the ad panels call through and shows the level flow's state to the report,
// the timeline and scripts (ScreenProbe).
void ConnectFlow();

}  // namespace game
