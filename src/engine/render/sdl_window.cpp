/*
 * Keeps the one active window as a plain pointer, without owning it.
 */
#include "engine/render/sdl_window.h"

namespace engine::sdl {

namespace {
WindowContext* g_active = nullptr;
}

WindowContext* ActiveWindow() { return g_active; }

void SetActiveWindow(WindowContext* window) { g_active = window; }

}  // namespace engine::sdl
