#include "engine/render/sdl_text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/render/sdl_font.h"

namespace engine::sdl {

namespace {

struct Run {
  const Font* font;
  std::string text;
};

struct Piece {  // a word, a space or a single wide character: where lines may break
  std::vector<Run> runs;
  int width = 0;
  bool space = false;
};

using Line = std::vector<Piece>;

bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

void Append(std::vector<Run>& runs, const Font* f, const std::string& bytes) {
  if (!runs.empty() && runs.back().font == f) runs.back().text += bytes;
  else runs.push_back({f, bytes});
}

int Width(const std::vector<Run>& runs, int px) {
  int total = 0;
  for (const Run& r : runs) {
    int w = 0, h = 0;
    if (TTF_Font* t = FontAtSize(*r.font, px); t && TTF_SizeUTF8(t, r.text.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

// Splits one line of text (no '\n') into pieces, each character in the font that has it.
std::vector<Piece> Pieces(const Font& primary, const std::string& line, int px) {
  std::vector<Piece> out;
  Piece cur;
  const Font* last = &primary;
  auto flush = [&] {
    if (cur.runs.empty()) return;
    cur.width = Width(cur.runs, px);
    out.push_back(std::move(cur));
    cur = Piece{};
  };
  for (size_t i = 0; i < line.size();) {
    const size_t start = i;
    const char32_t c = NextCodePoint(line, i);
    const std::string bytes = line.substr(start, i - start);
    const bool space = c == ' ' || c == '\t';
    const Font* f = space ? last : &FontForCodePoint(primary, c);
    last = f;
    if (space || IsWide(c) || cur.space) flush();
    Append(cur.runs, f, space ? std::string(" ") : bytes);
    cur.space = space;
    if (IsWide(c)) flush();
  }
  flush();
  return out;
}

std::vector<Line> Wrap(const std::vector<Piece>& pieces, int wrapWidth) {
  std::vector<Line> lines(1);
  int width = 0;
  for (const Piece& p : pieces) {
    if (wrapWidth > 0 && width + p.width > wrapWidth && !lines.back().empty()) {
      if (p.space) continue;  // a break eats the space
      while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
      lines.emplace_back();
      width = 0;
    }
    lines.back().push_back(p);
    width += p.width;
  }
  return lines;
}

// Draws one line at height y; returns the line's height.
int DrawLine(const Line& line, const Font& primary, int px, SDL_Surface* dst, int y, int width, LineAlign align,
             bool draw) {
  std::vector<Run> runs;
  for (const Piece& p : line)
    for (const Run& r : p.runs) Append(runs, r.font, r.text);
  TTF_Font* base = FontAtSize(primary, px);
  int ascent = base ? TTF_FontAscent(base) : 0, skip = base ? TTF_FontLineSkip(base) : 0;
  for (const Run& r : runs)
    if (TTF_Font* t = FontAtSize(*r.font, px)) {
      ascent = std::max(ascent, TTF_FontAscent(t));
      skip = std::max(skip, TTF_FontLineSkip(t));
    }
  if (!draw) return skip;
  int total = 0;
  for (const Piece& p : line) total += p.width;
  int x = align == LineAlign::Left ? 0 : align == LineAlign::Center ? (width - total) / 2 : width - total;
  for (const Run& r : runs) {
    TTF_Font* t = FontAtSize(*r.font, px);
    SDL_Surface* s = t ? TTF_RenderUTF8_Blended(t, r.text.c_str(), {255, 255, 255, 255}) : nullptr;
    if (!s) continue;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // runs do not overlap: copy, keep alpha
    SDL_Rect to{x, y + ascent - TTF_FontAscent(t), s->w, s->h};
    SDL_BlitSurface(s, nullptr, dst, &to);
    x += s->w;
    SDL_FreeSurface(s);
  }
  return skip;
}

}  // namespace

SDL_Surface* RenderText(const Font& primary, int px, const std::string& utf8, int wrapWidth, LineAlign align) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start <= utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    size_t stop = end;
    if (stop > start && utf8[stop - 1] == '\r') --stop;  // "\r\n" is one line break
    for (Line& l : Wrap(Pieces(primary, utf8.substr(start, stop - start), px), wrapWidth))
      lines.push_back(std::move(l));
    start = end + 1;
  }
  int width = 0, height = 0;
  bool any = false;
  for (const Line& l : lines) {
    int w = 0;
    for (const Piece& p : l) {
      w += p.width;
      any = any || !p.space;
    }
    width = std::max(width, w);
    height += DrawLine(l, primary, px, nullptr, 0, 0, align, false);
  }
  if (!any || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_FillRect(dst, nullptr, 0);
  int y = 0;
  for (const Line& l : lines) y += DrawLine(l, primary, px, dst, y, width, align, true);
  return dst;
}

}  // namespace engine::sdl
