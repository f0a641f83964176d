// Internal to the render module: SDL_ttf handles of a Font.
#pragma once

#include <SDL_ttf.h>

#include <string>

#include "engine/render/font.h"

namespace engine::sdl {

// The font opened at this pixel size (cached), or nullptr if it cannot be.
TTF_Font* FontAtSize(const Font& font, int pixelSize);
// The font to draw this text with: `primary`, or the first fallback that has every glyph
// `primary` lacks.
const Font& FontForText(const Font& primary, const std::string& utf8);
// Replaces bytes that are not UTF-8 with U+FFFD.
std::string SanitizeUtf8(const std::string& text);

}  // namespace engine::sdl
