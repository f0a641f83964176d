// Internal to the render module: text laid out into a picture with SDL_ttf, each character in
// the first font that has it (the primary, then the fallbacks), lines broken at '\n' and, when
// wrapWidth > 0, between words (and between Chinese, Japanese or Korean characters) to fit.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/render/font.h"

namespace engine::sdl {

enum class LineAlign { Left, Center, Right };

// White text on transparent pixels (ARGB8888), or nullptr when there is nothing to draw.
SDL_Surface* RenderText(const Font& primary, int pixelSize, const std::string& utf8, int wrapWidth, LineAlign align);
// A Chinese, Japanese or Korean character: a line may break on either side of it.
bool IsWide(char32_t c);

}  // namespace engine::sdl
