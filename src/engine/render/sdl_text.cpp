#include "engine/render/sdl_text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/sdl_font.h"

namespace engine::sdl {

namespace {

// The layout works in flat lists kept from one call to the next: a new text (a hit word
// popping up) lays out without allocating once they have grown.
struct Run {  // bytes [begin, end) of one font, in Scratch::text (or Scratch::lineText)
  const Font* font;
  size_t begin, end;
};

struct Piece {              // a word, a space or a single wide character: where lines may break
  size_t runBegin, runEnd;  // in Scratch::runs
  int width = 0;
  bool space = false;
};

struct LineSpan {  // pieces [begin, end) of Scratch::linePieces
  size_t begin, end;
};

struct Scratch {
  std::string text;               // the runs' bytes
  std::vector<Run> runs;          // every piece's runs
  std::vector<Piece> pieces;      // one paragraph's pieces
  std::vector<Piece> linePieces;  // every line's pieces, in order
  std::vector<LineSpan> lines;
  std::string lineText;  // one line's runs merged
  std::vector<Run> lineRuns;
  std::string runText;  // one run, for SDL_ttf
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

// Adds bytes in font f to the runs from `first` on, joining the last run when its font is f.
void Append(std::vector<Run>& runs, size_t first, std::string& text, const Font* f, const char* bytes, size_t n) {
  if (runs.size() > first && runs.back().font == f && runs.back().end == text.size()) {
    runs.back().end += n;
  } else {
    runs.push_back({f, text.size(), text.size() + n});
  }
  text.append(bytes, n);
}

const char* RunText(Scratch& sc, const std::string& text, const Run& r) {
  sc.runText.assign(text, r.begin, r.end - r.begin);
  return sc.runText.c_str();
}

int Width(Scratch& sc, const Piece& p, int px) {
  int total = 0;
  for (size_t k = p.runBegin; k < p.runEnd; ++k) {
    const Run& r = sc.runs[k];
    int w = 0, h = 0;
    if (TTF_Font* t = FontAtSize(*r.font, px); t && TTF_SizeUTF8(t, RunText(sc, sc.text, r), &w, &h) == 0) total += w;
  }
  return total;
}

// Splits utf8[from, to) (no '\n') into sc.pieces, each character in the font that has it.
void Pieces(Scratch& sc, const Font& primary, const std::string& utf8, size_t from, size_t to, int px) {
  sc.pieces.clear();
  Piece cur{sc.runs.size(), sc.runs.size()};
  const Font* last = &primary;
  auto flush = [&] {
    cur.runEnd = sc.runs.size();
    if (cur.runEnd == cur.runBegin) return;
    cur.width = Width(sc, cur, px);
    sc.pieces.push_back(cur);
    cur = Piece{sc.runs.size(), sc.runs.size()};
  };
  for (size_t i = from; i < to;) {
    const size_t start = i;
    const char32_t c = NextCodePoint(utf8, i);
    i = std::min(i, to);
    const bool space = c == ' ' || c == '\t';
    const Font* f = space ? last : &FontForCodePoint(primary, c);
    last = f;
    if (space || IsWide(c) || cur.space) flush();
    if (space) Append(sc.runs, cur.runBegin, sc.text, f, " ", 1);
    else Append(sc.runs, cur.runBegin, sc.text, f, utf8.data() + start, i - start);
    cur.space = space;
    if (IsWide(c)) flush();
  }
  flush();
}

// Breaks sc.pieces into lines (at least one) appended to sc.lines.
void Wrap(Scratch& sc, int wrapWidth) {
  size_t lineStart = sc.linePieces.size();
  int width = 0;
  for (const Piece& p : sc.pieces) {
    if (wrapWidth > 0 && width + p.width > wrapWidth && sc.linePieces.size() > lineStart) {
      if (p.space) continue;  // a break eats the space
      while (sc.linePieces.size() > lineStart && sc.linePieces.back().space) sc.linePieces.pop_back();
      sc.lines.push_back({lineStart, sc.linePieces.size()});
      lineStart = sc.linePieces.size();
      width = 0;
    }
    sc.linePieces.push_back(p);
    width += p.width;
  }
  sc.lines.push_back({lineStart, sc.linePieces.size()});
}

// Draws one line at height y; returns the line's height.
int DrawLine(Scratch& sc, LineSpan line, const Font& primary, int px, SDL_Surface* dst, int y, int width,
             LineAlign align, bool draw) {
  sc.lineRuns.clear();
  sc.lineText.clear();
  for (size_t i = line.begin; i < line.end; ++i) {
    const Piece& p = sc.linePieces[i];
    for (size_t k = p.runBegin; k < p.runEnd; ++k) {
      const Run& r = sc.runs[k];
      Append(sc.lineRuns, 0, sc.lineText, r.font, sc.text.data() + r.begin, r.end - r.begin);
    }
  }
  TTF_Font* base = FontAtSize(primary, px);
  int ascent = base ? TTF_FontAscent(base) : 0, skip = base ? TTF_FontLineSkip(base) : 0;
  for (const Run& r : sc.lineRuns)
    if (TTF_Font* t = FontAtSize(*r.font, px)) {
      ascent = std::max(ascent, TTF_FontAscent(t));
      skip = std::max(skip, TTF_FontLineSkip(t));
    }
  if (!draw) return skip;
  int total = 0;
  for (size_t i = line.begin; i < line.end; ++i) total += sc.linePieces[i].width;
  int x = align == LineAlign::Left ? 0 : align == LineAlign::Center ? (width - total) / 2 : width - total;
  for (const Run& r : sc.lineRuns) {
    TTF_Font* t = FontAtSize(*r.font, px);
    SDL_Surface* s = t ? TTF_RenderUTF8_Blended(t, RunText(sc, sc.lineText, r), {255, 255, 255, 255}) : nullptr;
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

// Characters from the East Asian blocks, which are written without spaces, so a line may break
// before or after each one.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

SDL_Surface* RenderText(const Font& primary, int px, const std::string& utf8, int wrapWidth, LineAlign align) {
  Scratch& sc = scratch();
  sc.text.clear();
  sc.runs.clear();
  sc.linePieces.clear();
  sc.lines.clear();
  size_t start = 0;
  while (start <= utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    size_t stop = end;
    if (stop > start && utf8[stop - 1] == '\r') --stop;  // "\r\n" is one line break
    Pieces(sc, primary, utf8, start, stop, px);
    Wrap(sc, wrapWidth);
    start = end + 1;
  }
  int width = 0, height = 0;
  bool any = false;
  for (const LineSpan& l : sc.lines) {
    int w = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      w += sc.linePieces[i].width;
      any = any || !sc.linePieces[i].space;
    }
    width = std::max(width, w);
    height += DrawLine(sc, l, primary, px, nullptr, 0, 0, align, false);
  }
  if (!any || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_FillRect(dst, nullptr, 0);
  int y = 0;
  for (const LineSpan& l : sc.lines) y += DrawLine(sc, l, primary, px, dst, y, width, align, true);
  return dst;
}

}  // namespace engine::sdl
