// Internal to the render module: SDL_ttf handles of a Font.
#pragma once

#include <SDL_ttf.h>

#include <string>

#include "engine/render/font.h"

namespace engine::sdl {

// The font opened at this pixel size (cached), or nullptr if it cannot be.
TTF_Font* FontAtSize(const Font& font, int pixelSize);
// The first of `primary` and the fallbacks that has a glyph for c (`primary` if none has).
const Font& FontForCodePoint(const Font& primary, char32_t c);
// The code point of valid UTF-8 at s[i], moving i past it; U+FFFD (one byte on) if invalid.
char32_t NextCodePoint(const std::string& s, size_t& i);
// Replaces bytes that are not UTF-8 with U+FFFD.
std::string SanitizeUtf8(const std::string& text);
// The same into `out` (its storage reused).
void SanitizeUtf8(const std::string& text, std::string& out);

}  // namespace engine::sdl
