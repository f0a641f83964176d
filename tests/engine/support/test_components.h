// Component types of the tests themselves: a test file declares one with ENGINE_COMPONENT and
// hands its declaration to AddTestComponent; the test binary's main registers them after the
// engine's own types, once.
#pragma once

#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace engine_test {

using Declaration = void (*)(engine::ComponentRegistry&);

// Call from a test file's namespace scope: const bool kDeclared = AddTestComponent(DeclarePlain);
bool AddTestComponent(Declaration declare);
// Registers every declaration handed over, in the order they came.
void RegisterTestComponents(engine::ComponentRegistry& registry);

}  // namespace engine_test
