// Internal to the engine's SDL backends: the open window and its renderer, which the window
// platform opens and the render module draws into. Not for game code.
#pragma once

#include <SDL.h>

#include <memory>

namespace engine::sdl {

struct WindowContext {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The render module's drawing state for this renderer (textures, caches); destroyed
  // before the renderer is.
  std::shared_ptr<void> painter;
  bool frameDrawn = false;  // the render system drew since the last Present
};

// The open window, or nullptr (headless, or no window yet).
WindowContext* ActiveWindow();
// The window platform, when it opens its window (and with nullptr when it closes it).
void SetActiveWindow(WindowContext* window);

}  // namespace engine::sdl
