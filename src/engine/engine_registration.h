// What the engine brings to a program: its component types (transforms aside, which every
// object has) and the loaders of its resources. A program registers it once, first in its
// registration list, and so does each test binary.
#pragma once

namespace engine {

class ComponentRegistry;

// The audio, automation, physics, rendering and UI components, in that order, then the loaders
// of sprites, animation clips, fonts and sounds by file extension.
void RegisterEngine(ComponentRegistry& registry);

}  // namespace engine
