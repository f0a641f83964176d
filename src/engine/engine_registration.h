// What the engine brings to a program: its component types (transforms aside, which every
// object has) and the loaders of its resources. A program calls these once, first in its
// registration list, and so does each test binary.
#pragma once

namespace engine {

class ComponentRegistry;

// Audio, automation, physics, rendering and UI components, in that order.
void RegisterComponents(ComponentRegistry& registry);
// Sprites, animation clips, fonts and sounds by file extension.
void RegisterResourceLoaders();

}  // namespace engine
