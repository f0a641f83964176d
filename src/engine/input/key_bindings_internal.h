// What the SDL input adapter reads of the bindings (internal to the input module).
#pragma once

#include <cstddef>
#include <string>

namespace engine::key_bindings_internal {

// The bound scancode (key actions) or pad button (pad actions) of action i.
int Code(size_t action);
size_t actionCount();
size_t firstPadAction();
// Hands a pressed key to a waiting rebind; false when none waits.
bool Capture(const std::string& key);
std::string PadButtonName(int button);  // "" for a button that cannot be bound
int PadButton(const std::string& key);  // -1 for no pad button

}  // namespace engine::key_bindings_internal
