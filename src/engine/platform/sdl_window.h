// Internal to the engine's SDL backends: the open window and its renderer, for the render
// module. Not for game code.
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

}  // namespace engine::sdl
