// Internal to the render module: a Painter over an SDL renderer.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/painter.h"

namespace engine::sdl {

std::unique_ptr<Painter> CreatePainter(SDL_Renderer* renderer);

}  // namespace engine::sdl
