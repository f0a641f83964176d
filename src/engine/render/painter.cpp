#include "engine/render/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/debug.h"
#include "engine/render/font.h"
#include "engine/render/sdl_font.h"
#include "engine/render/sdl_painter.h"
#include "engine/render/sdl_text.h"
#include "engine/render/shape_geometry.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {

constexpr uint64_t kTextKeepFrames = 120;  // cached text not drawn for this long is dropped
constexpr size_t kSpareTexts = 64;         // dropped text entries kept for reuse
constexpr size_t kPreparedTexts = 32;      // entries made up front, before any was dropped
constexpr size_t kPreparedKeyBytes = 160;  // room in their keys: a font path and a hit word
constexpr int kAtlasSize = 1024;           // the glyph texture's width and height
constexpr int kAtlasMaxPixels = 96;        // larger text (a countdown's digits) is rendered whole
constexpr size_t kBigTexts = 12;           // large texts kept across battles (a countdown, banners)
constexpr size_t kBigKeyBytes = 128;       // room in their keys

SDL_Color ToSdl(Color c) {
  const Color32 b = Color32::From(c);
  return {b.r, b.g, b.b, b.a};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The style's font, or the default one, which `keep` holds while it is used.
const Font* PrimaryFont(const TextStyle& style, std::shared_ptr<Font>& keep) {
  if (style.font) return style.font;
  keep = Font::Default();
  return keep.get();
}

// Sutherland-Hodgman: the part of a convex polygon on the inside of one edge of `clip`.
std::vector<Vector2> ClipEdge(const std::vector<Vector2>& in, int edge, const Rect& clip) {
  auto inside = [&](Vector2 p) {
    switch (edge) {
      case 0: return p.x >= clip.xMin();
      case 1: return p.x <= clip.xMax();
      case 2: return p.y >= clip.yMin();
      default: return p.y <= clip.yMax();
    }
  };
  // Called only when a and b lie on opposite sides of the edge, so the divisor is never zero. With
  // xMin 0, a.x -1 and b.x 3, t is 0.25.
  auto cross = [&](Vector2 a, Vector2 b) {
    const float t = edge == 0   ? (clip.xMin() - a.x) / (b.x - a.x)
                    : edge == 1 ? (clip.xMax() - a.x) / (b.x - a.x)
                    : edge == 2 ? (clip.yMin() - a.y) / (b.y - a.y)
                                : (clip.yMax() - a.y) / (b.y - a.y);
    return a + (b - a) * t;
  };
  std::vector<Vector2> out;
  for (size_t i = 0, n = in.size(); i < n; ++i) {
    const Vector2 a = in[i], b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    // Emitting the corner before the crossing keeps the output points in order around the polygon,
    // which the next edge's pass relies on.
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(cross(a, b));
  }
  return out;
}

// Cuts each triangle by the four edges in turn, then splits the convex remainder into a fan around
// its first point: five corners give three triangles, fewer than three give none.
void ClipTriangles(std::vector<Vector2>& tris, const Rect& clip) {
  std::vector<Vector2> out;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    std::vector<Vector2> poly{tris[i], tris[i + 1], tris[i + 2]};
    for (int e = 0; e < 4 && !poly.empty(); ++e) poly = ClipEdge(poly, e, clip);
    for (size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
  }
  tris.swap(out);
}

sdl::LineAlign LineAlignOf(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 1: return sdl::LineAlign::Center;
    case 2: return sdl::LineAlign::Right;
    default: return sdl::LineAlign::Left;
  }
}

// 0, 0.5 or 1: where the text block sits across (x) and down (y) its rectangle.
Vector2 AlignFactors(TextAnchor a) {
  const int i = static_cast<int>(a);  // a 3x3 grid, row by row
  const int column = i % 3, row = i / 3;
  return {column * 0.5f, row * 0.5f};
}

}  // namespace

struct Painter::Impl {
  SDL_Renderer* r = nullptr;
  std::vector<SDL_Vertex> batch;
  SDL_Texture* batchTexture = nullptr;
  struct ImageTexture {
    // Weak, so the cache does not keep a picture alive, and an expired owner reveals that its
    // address may have been reused.
    std::weak_ptr<const ImagePixels> owner;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<const ImagePixels*, ImageTexture> images;
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<std::string, TextTexture> texts;
  std::string textKey;    // TextOf's key, rebuilt in place: a text drawn again allocates nothing
  std::string textClean;  // TextOf's sanitised text, likewise
  // Entries dropped from `texts`, kept to hold the next new texts: their keys' storage is
  // reused, so a new hit word allocates no map node nor key once a few have come and gone.
  std::vector<std::unordered_map<std::string, TextTexture>::node_type> spareTexts;
  uint64_t frame = 0;
  // Triangle storage that DrawSprite reuses between shapes to save allocations.
  std::vector<Vector2> scratch;

  // Text larger than the atlas takes (a countdown's digits, an end banner) is rendered once at
  // the largest size it is drawn at and drawn scaled from there; a few are kept for good, so
  // the next battle's countdown renders nothing.
  struct BigText {
    std::string key;  // font, alignment and text; the size is `px`
    TextTexture t;
    int px = 0;
  };
  std::vector<BigText> bigTexts;

  // One line of one font is drawn glyph by glyph from a texture that keeps every glyph drawn so
  // far, of each font and size: a new text (a hit word, a score) renders nothing and allocates
  // nothing once its letters are there. The glyphs are SDL_ttf's own, placed as its lines place
  // them (advances, no kerning: its lines have none here), so the text looks the same.
  struct Face {
    const Font* font;
    int px, lineSkip;
  };
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas (w = 0: nothing to draw, a space)
    int minx = 0, maxx = 0, advance = 0;
  };
  struct Placed {
    const Glyph* glyph;
    int x;  // the glyph picture's left edge, from the line's
  };
  SDL_Texture* atlas = nullptr;
  bool atlasFailed = false;
  int atlasX = 0, atlasY = 0, atlasRow = 0;
  std::vector<Face> faces;
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::vector<Placed> line;

  Impl() {
    faces.reserve(64);
    glyphs.reserve(2048);
    line.reserve(128);
    bigTexts.resize(kBigTexts);
    for (BigText& b : bigTexts) b.key.reserve(kBigKeyBytes);
  }

  ~Impl() {
    for (auto& [k, t] : images) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
    for (BigText& b : bigTexts)
      if (b.t.texture) SDL_DestroyTexture(b.t.texture);
    if (atlas) SDL_DestroyTexture(atlas);
  }

  int FaceOf(const Font& font, int px) {
    for (size_t i = 0; i < faces.size(); ++i)
      if (faces[i].font == &font && faces[i].px == px) return static_cast<int>(i);
    TTF_Font* t = sdl::FontAtSize(font, px);
    if (!t || faces.size() >= 4096) return -1;
    faces.push_back({&font, px, TTF_FontLineSkip(t)});
    return static_cast<int>(faces.size()) - 1;
  }

  bool MakeAtlas() {
    if (atlas) return true;
    if (atlasFailed) return false;
    atlas = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kAtlasSize, kAtlasSize);
    if (!atlas) {
      atlasFailed = true;  // every text goes the whole-texture way
      Debug::LogWarning(std::string("render: no glyph texture, drawing texts whole: ") + SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    const std::vector<uint32_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    SDL_UpdateTexture(atlas, nullptr, clear.data(), kAtlasSize * 4);
    return true;
  }

  // Starts the atlas over: its glyphs are forgotten (drawn again as they are asked for).
  void ResetAtlas() {
    Flush();
    glyphs.clear();
    atlasX = atlasY = atlasRow = 0;
  }

  // The glyph of c in face f, put in the atlas the first time; nullptr if it cannot be.
  const Glyph* GlyphOf(int f, char32_t c) {
    const uint64_t key = (static_cast<uint64_t>(f) << 32) | static_cast<uint64_t>(c);
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    TTF_Font* t = sdl::FontAtSize(*faces[static_cast<size_t>(f)].font, faces[static_cast<size_t>(f)].px);
    if (!t || !MakeAtlas()) return nullptr;
    Glyph g;
    int miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(t, static_cast<Uint32>(c), &g.minx, &g.maxx, &miny, &maxy, &g.advance) != 0) return nullptr;
    SDL_Surface* s = c == ' ' ? nullptr : TTF_RenderGlyph32_Blended(t, static_cast<Uint32>(c), {255, 255, 255, 255});
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      s = converted;
    }
    if (s) {
      // A free pixel around each glyph keeps its neighbours out of a scaled draw.
      if (s->w + 2 > kAtlasSize || s->h + 2 > kAtlasSize) {
        SDL_FreeSurface(s);
        return nullptr;
      }
      if (atlasX + s->w + 2 > kAtlasSize) {
        atlasX = 0;
        atlasY += atlasRow;
        atlasRow = 0;
      }
      if (atlasY + s->h + 2 > kAtlasSize) {
        SDL_FreeSurface(s);
        ResetAtlas();
        return nullptr;  // this text is drawn whole once; the next finds room
      }
      g.x = atlasX + 1;
      g.y = atlasY + 1;
      g.w = s->w;
      g.h = s->h;
      Flush();  // quads already batched keep the atlas as it was when they were laid out
      const SDL_Rect to{g.x, g.y, g.w, g.h};
      SDL_UpdateTexture(atlas, &to, s->pixels, s->pitch);
      atlasX += s->w + 2;
      atlasRow = std::max(atlasRow, s->h + 2);
      SDL_FreeSurface(s);
    }
    return &glyphs.emplace(key, g).first->second;
  }

  // Lays `text` out in `line` from the atlas, with the size of its picture; false when the
  // text is more than one line of one font, or too large, and goes the whole-texture way.
  bool LayOutLine(const Font& primary, int px, const std::string& text, int& w, int& h) {
    if (px > kAtlasMaxPixels || atlasFailed || text.empty()) return false;
    const int f = FaceOf(primary, px);
    if (f < 0) return false;
    line.clear();
    // Glyphs sit where one line of SDL_ttf puts them; the width is that of the whole-texture
    // way, its words' and spaces' widths added, so alignment matches too.
    int pen = 0, left = 0, total = 0;
    int pieceStart = 0, pieceLeft = 0, pieceRight = 0;
    bool inPiece = false, pieceIsSpace = false, inked = false;
    auto closePiece = [&] {
      if (inPiece) total += std::max(pieceRight, pen - pieceStart) - pieceLeft;
      inPiece = false;
    };
    for (size_t i = 0; i < text.size();) {
      char32_t c = sdl::NextCodePoint(text, i);
      if (c == '\t') c = ' ';
      if (c < 0x20 || (c != ' ' && &sdl::FontForCodePoint(primary, c) != &primary)) return false;
      const Glyph* g = GlyphOf(f, c);
      if (!g) return false;
      const bool space = c == ' ', wide = sdl::IsWide(c);
      if (space || wide || pieceIsSpace) closePiece();
      if (!inPiece) {
        inPiece = true;
        pieceStart = pen;
        pieceLeft = pieceRight = 0;
      }
      pieceLeft = std::min(pieceLeft, pen - pieceStart + g->minx);
      pieceRight = std::max(pieceRight, pen - pieceStart + g->maxx);
      if (g->w > 0) {
        line.push_back({g, pen + std::min(0, g->minx)});
        inked = inked || !space;
      }
      left = std::min(left, pen + g->minx);
      pen += g->advance;
      pieceIsSpace = space;
      if (wide) closePiece();
    }
    closePiece();
    if (!inked) return false;  // blank: the whole-texture way draws nothing either
    for (Placed& p : line) p.x -= left;
    w = total;
    h = faces[static_cast<size_t>(f)].lineSkip;
    return w > 0;
  }

  // Draws text as one line from the atlas; false when it goes the whole-texture way.
  bool DrawLine(const std::string& text, const Rect& rect, const TextStyle& style, int wrap);

  void Flush() {
    if (batch.empty()) return;
    SDL_RenderGeometry(r, batchTexture, batch.data(), static_cast<int>(batch.size()), nullptr, 0);
    batch.clear();
  }

  // Must come before Push: the whole batch is drawn with one texture, so a change sends the queued
  // vertices first. nullptr stands for plain coloured triangles.
  void Use(SDL_Texture* t) {
    if (t != batchTexture) Flush();
    batchTexture = t;
  }

  void Push(Vector2 p, SDL_Color c, Vector2 uv = {}) { batch.push_back({{p.x, p.y}, c, {uv.x, uv.y}}); }

  // Uploads the pixels once per ImagePixels object; later calls get the same texture, so changes
  // made to the pixels afterwards are not seen. A failed creation is stored as null, and Blit then
  // draws nothing.
  SDL_Texture* TextureOf(const std::shared_ptr<const ImagePixels>& img, bool smooth) {
    auto it = images.find(img.get());
    if (it != images.end() && !it->second.owner.expired()) return it->second.texture;
    if (it != images.end()) {  // a new picture at the address of a freed one
      Flush();
      SDL_DestroyTexture(it->second.texture);
      images.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
    if (t) {
      SDL_UpdateTexture(t, nullptr, img->pixels.data(), img->width * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    images[img.get()] = {img, t};
    return t;
  }

  const TextTexture* TextOf(const std::string& raw, int wrapWidth, const TextStyle& style) {
    std::shared_ptr<Font> fallbackDefault;
    const Font* primary = PrimaryFont(style, fallbackDefault);
    if (!primary || style.pixelSize < 1 || raw.empty()) return nullptr;
    std::string& key = textKey;
    key.clear();
    key += primary->path();
    char numbers[48];
    const int n = std::snprintf(numbers, sizeof numbers, "|%d|%d|%d|", style.pixelSize, wrapWidth,
                                static_cast<int>(LineAlignOf(style.alignment)));
    key.append(numbers, static_cast<size_t>(std::max(n, 0)));
    key += raw;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastFrame = frame;
      return &it->second;
    }
    sdl::SanitizeUtf8(raw, textClean);
    SDL_Surface* s = sdl::RenderText(*primary, style.pixelSize, textClean, wrapWidth, LineAlignOf(style.alignment));
    if (!s) return nullptr;  // blank, or no font at that size
    TextTexture tt{SDL_CreateTextureFromSurface(r, s), s->w, s->h, frame};
    SDL_FreeSurface(s);
    if (!tt.texture) return nullptr;
    SDL_SetTextureBlendMode(tt.texture, SDL_BLENDMODE_BLEND);
    if (spareTexts.empty()) return &(texts[key] = tt);
    auto node = std::move(spareTexts.back());
    spareTexts.pop_back();
    node.key() = key;  // copies into the key's kept storage
    node.mapped() = tt;
    return &texts.insert(std::move(node)).position->second;
  }

  // A large one-line text from a kept texture of at least its size: up to twice it while it
  // zooms, up to `renderPx` (its next step) once settled; else rendered at `renderPx`.
  // `shownPx` gets the kept texture's size, which the caller scales to the style's.
  const TextTexture* BigTextOf(const std::string& raw, const TextStyle& style, int renderPx, int& shownPx) {
    std::shared_ptr<Font> fallbackDefault;
    const Font* primary = PrimaryFont(style, fallbackDefault);
    if (!primary || raw.empty()) return nullptr;
    const int px = style.pixelSize;
    const int most = style.sizeInMotion ? 2 * px : renderPx;  // settled: scaled down by 1/8 at most
    std::string& key = textKey;
    key.clear();
    key += primary->path();
    char numbers[16];
    const int n = std::snprintf(numbers, sizeof numbers, "|%d|", static_cast<int>(LineAlignOf(style.alignment)));
    key.append(numbers, static_cast<size_t>(std::max(n, 0)));
    key += raw;
    BigText* best = nullptr;
    BigText* oldest = &bigTexts.front();
    for (BigText& b : bigTexts) {
      if (b.t.texture && b.px >= px && b.px <= most && b.key == key && (!best || b.px < best->px)) best = &b;
      if (!b.t.texture || (oldest->t.texture && b.t.lastFrame < oldest->t.lastFrame)) oldest = &b;
    }
    if (best) {
      best->t.lastFrame = frame;
      shownPx = best->px;
      return &best->t;
    }
    sdl::SanitizeUtf8(raw, textClean);
    SDL_Surface* s = sdl::RenderText(*primary, renderPx, textClean, 0, LineAlignOf(style.alignment));
    if (!s) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, s);
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (oldest->t.texture) {
      Flush();  // the batch may still draw the one it replaces
      SDL_DestroyTexture(oldest->t.texture);
    }
    oldest->key = key;  // into the storage reserved up front
    oldest->t = {texture, w, h, frame};
    oldest->px = renderPx;
    shownPx = renderPx;
    return &oldest->t;
  }

  // Pictures go through the renderer's own copy, exact on every backend (the software
  // renderer's textured triangles are off by about a texel on small pictures).
  void Blit(const Sprite& sprite, const Rect& full, const Rect& shown, const Affine2& m, SDL_Color c) {
    const auto& img = sprite.image();
    SDL_Texture* tex = TextureOf(img, sprite.smooth());
    if (!tex || shown.width <= 0 || shown.height <= 0) return;
    // The copy below bypasses the batch, so earlier triangles have to be sent first or they would
    // end up on top of the picture.
    Flush();
    batchTexture = nullptr;
    // Picture axes on screen: x along local x, "down" against local y.
    const Vector2 ax = m.ApplyVector({1, 0}), down = m.ApplyVector({0, -1});
    // An upright sprite has ax (1, 0) and down (0, 1) on screen: the cross product is 1 and the
    // angle 90 - 90 = 0. flipY makes down (0, -1), so the product is -1 and the angle -180; a half
    // turn plus a horizontal flip is the vertical flip wanted.
    const bool mirrored = ax.x * down.y - ax.y * down.x < 0;
    const double angle = std::atan2(down.y, down.x) * 180.0 / Mathf::PI - 90.0;
    const float w = ax.magnitude() * shown.width, h = down.magnitude() * shown.height;
    const Vector2 centre = m.Apply(shown.center());
    // Centred on the shown part because SDL rotates about the middle of dst when no pivot is
    // passed.
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const float tw = static_cast<float>(img->width) / full.width, th = static_cast<float>(img->height) / full.height;
    // Picture rows count from the top while local y points up, hence the distance from yMax. A
    // 64-pixel picture over 2 units has 32 pixels per unit; showing its lower half starts at row
    // 32 and takes 32 rows. The minimum of 1 keeps a thin slice from rounding to nothing.
    const SDL_Rect src{static_cast<int>(std::lround((shown.x - full.x) * tw)),
                       static_cast<int>(std::lround((full.yMax() - shown.yMax()) * th)),
                       std::max(1, static_cast<int>(std::lround(shown.width * tw))),
                       std::max(1, static_cast<int>(std::lround(shown.height * th)))};
    // The modulation sticks to the texture, which other sprites may share, so it is set before
    // every copy.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(r, tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }

  // Spare entries made up front, so the first new texts of a battle allocate no entry either.
  void PrepareSpareTexts() {
    spareTexts.reserve(kSpareTexts);
    std::string key;
    for (size_t i = 0; i < kPreparedTexts; ++i) {
      key.assign(kPreparedKeyBytes, ' ');
      key += std::to_string(i);
      spareTexts.push_back(texts.extract(texts.emplace(key, TextTexture{}).first));
    }
  }

  void DropStaleText() {
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.lastFrame + kTextKeepFrames < frame) {
        SDL_DestroyTexture(it->second.texture);
        auto next = std::next(it);
        if (spareTexts.size() < kSpareTexts) spareTexts.push_back(texts.extract(it));
        else texts.erase(it);
        it = next;
      } else {
        ++it;
      }
    }
    for (auto it = images.begin(); it != images.end();) {
      if (it->second.owner.expired()) {
        SDL_DestroyTexture(it->second.texture);
        it = images.erase(it);
      } else {
        ++it;
      }
    }
  }
};

Painter::Painter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  SDL_SetRenderDrawBlendMode(impl_->r, SDL_BLENDMODE_BLEND);
  impl_->PrepareSpareTexts();
}

Painter::~Painter() = default;

int Painter::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->r, &w, &h);
  return w;
}

int Painter::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->r, &w, &h);
  return h;
}

void Painter::Clear(Color color) {
  // Anything queued earlier must reach the frame before it is wiped, or it would appear over the
  // cleared background. The colour's alpha is ignored.
  impl_->Flush();
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(impl_->r, c.r, c.g, c.b, 255);
  SDL_RenderClear(impl_->r);
}

void Painter::FillTriangles(const std::vector<Vector2>& triangles, const Affine2& toScreen, Color color) {
  if (color.a <= 0) return;
  impl_->Use(nullptr);
  const SDL_Color c = ToSdl(color);
  // Points are transformed here rather than by the renderer, so shapes with different transforms
  // can share a batch.
  for (Vector2 p : triangles) impl_->Push(toScreen.Apply(p), c);
}

void Painter::FillTriangles(std::initializer_list<Vector2> triangles, const Affine2& toScreen, Color color) {
  if (color.a <= 0) return;
  impl_->Use(nullptr);
  const SDL_Color c = ToSdl(color);
  for (Vector2 p : triangles) impl_->Push(toScreen.Apply(p), c);
}

Painter::CacheUse Painter::cacheUse() const {
  CacheUse u;
  for (const auto& [key, t] : impl_->images)
    if (auto img = t.owner.lock(); img && t.texture) {
      u.pictureBytes += static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4;
      ++u.pictures;
    }
  for (const auto& [key, t] : impl_->texts) {
    u.textBytes += static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
    ++u.texts;
  }
  for (const Impl::BigText& b : impl_->bigTexts)
    if (b.t.texture) {
      u.textBytes += static_cast<size_t>(b.t.w) * static_cast<size_t>(b.t.h) * 4;
      ++u.texts;
    }
  if (impl_->atlas) u.textBytes += static_cast<size_t>(kAtlasSize) * kAtlasSize * 4;
  return u;
}

void Painter::FillRect(const Rect& r, Color color) {
  FillTriangles({r.min(), {r.xMax(), r.y}, r.max(), r.min(), r.max(), {r.x, r.yMax()}}, {}, color);
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2& toScreen, Color tint, bool flipX, bool flipY,
                         const Rect* part) {
  const Color color = Multiply(sprite.color(), tint);
  if (color.a <= 0) return;
  const Rect r = sprite.localRect();
  const Rect shown =
      part ? Rect{r.x + part->x * r.width, r.y + part->y * r.height, part->width * r.width, part->height * r.height}
           : r;
  const Affine2 m = toScreen * Affine2::Scale({flipX ? -1.f : 1.f, flipY ? -1.f : 1.f});
  if (sprite.isImage()) return impl_->Blit(sprite, r, shown, m, ToSdl(color));
  auto& tris = impl_->scratch;
  tris.clear();
  AppendShapeTriangles(sprite, std::max(toScreen.ScaleX(), toScreen.ScaleY()), tris);
  if (part) ClipTriangles(tris, shown);
  impl_->Use(nullptr);
  const SDL_Color c = ToSdl(color);
  for (Vector2 p : tris) impl_->Push(m.Apply(p), c);
}

namespace {

// The size a moving text is rendered at: the next step of 1/8 up from 16 pixels.
int SteppedSize(int px) {
  if (px <= 16) return px;
  double s = 16;
  while (s < px) s *= 1.125;
  return static_cast<int>(std::ceil(s));
}

}  // namespace

bool Painter::Impl::DrawLine(const std::string& text, const Rect& rect, const TextStyle& style, int wrap) {
  std::shared_ptr<Font> fallbackDefault;
  const Font* primary = PrimaryFont(style, fallbackDefault);
  if (!primary || style.pixelSize < 1) return false;
  // Moving or zoom-following text is drawn from a few sizes, scaled down by at most 1/8.
  const bool stepped = (style.sizeInMotion && !wrap) || style.sizeFollowsView;
  const int px = stepped ? SteppedSize(style.pixelSize) : style.pixelSize;
  int lw = 0, lh = 0;
  if (!LayOutLine(*primary, px, text, lw, lh)) return false;
  const float scale = static_cast<float>(style.pixelSize) / static_cast<float>(px);
  const float w = static_cast<float>(lw) * scale, h = static_cast<float>(lh) * scale;
  if (wrap > 0 && w > static_cast<float>(wrap)) return false;  // it wraps: more than one line
  const Vector2 f = AlignFactors(style.alignment);
  const float x = std::round(rect.x + (rect.width - w) * f.x);
  const float y = std::round(rect.y + (rect.height - h) * f.y);
  Use(atlas);
  const SDL_Color c = ToSdl(style.color);
  constexpr float kTexel = 1.f / kAtlasSize;
  for (const Placed& p : line) {
    const Glyph& g = *p.glyph;
    const float gx = x + static_cast<float>(p.x) * scale, gw = static_cast<float>(g.w) * scale;
    const float gh = static_cast<float>(g.h) * scale;
    const float u0 = static_cast<float>(g.x) * kTexel, v0 = static_cast<float>(g.y) * kTexel;
    const float u1 = static_cast<float>(g.x + g.w) * kTexel, v1 = static_cast<float>(g.y + g.h) * kTexel;
    Push({gx, y}, c, {u0, v0});
    Push({gx + gw, y}, c, {u1, v0});
    Push({gx + gw, y + gh}, c, {u1, v1});
    Push({gx, y}, c, {u0, v0});
    Push({gx + gw, y + gh}, c, {u1, v1});
    Push({gx, y + gh}, c, {u0, v1});
  }
  return true;
}

void Painter::DrawText(const std::string& text, const Rect& rect, const TextStyle& style) {
  if (style.color.a <= 0) return;
  const int wrap = style.wrap ? std::max(1, static_cast<int>(rect.width)) : 0;
  if (impl_->DrawLine(text, rect, style, wrap)) return;
  TextStyle rendered = style;
  if ((style.sizeInMotion || style.sizeFollowsView) && !wrap) rendered.pixelSize = SteppedSize(style.pixelSize);
  const Impl::TextTexture* t = nullptr;
  if (!wrap && style.pixelSize > kAtlasMaxPixels && text.find('\n') == std::string::npos)
    t = impl_->BigTextOf(text, style, SteppedSize(style.pixelSize), rendered.pixelSize);
  else t = impl_->TextOf(text, wrap, rendered);
  if (!t) return;
  const float scale = static_cast<float>(style.pixelSize) / static_cast<float>(rendered.pixelSize);
  const float w = static_cast<float>(t->w) * scale, h = static_cast<float>(t->h) * scale;
  const Vector2 f = AlignFactors(style.alignment);
  const float x = std::round(rect.x + (rect.width - w) * f.x);
  const float y = std::round(rect.y + (rect.height - h) * f.y);
  impl_->Use(t->texture);
  const SDL_Color c = ToSdl(style.color);
  impl_->Push({x, y}, c, {0, 0});
  impl_->Push({x + w, y}, c, {1, 0});
  impl_->Push({x + w, y + h}, c, {1, 1});
  impl_->Push({x, y}, c, {0, 0});
  impl_->Push({x + w, y + h}, c, {1, 1});
  impl_->Push({x, y + h}, c, {0, 1});
}

Vector2 Painter::MeasureText(const std::string& text, float wrapWidth, const TextStyle& style) {
  const int wrap = style.wrap ? std::max(1, static_cast<int>(wrapWidth)) : 0;
  std::shared_ptr<Font> fallbackDefault;
  const Font* primary = PrimaryFont(style, fallbackDefault);
  int lw = 0, lh = 0;
  if (primary && style.pixelSize >= 1 && impl_->LayOutLine(*primary, style.pixelSize, text, lw, lh) &&
      (wrap == 0 || lw <= wrap))
    return {static_cast<float>(lw), static_cast<float>(lh)};
  const Impl::TextTexture* t = impl_->TextOf(text, wrap, style);
  return t ? Vector2{static_cast<float>(t->w), static_cast<float>(t->h)} : Vector2{};
}

PixelBuffer Painter::ReadPixels() {
  // Without the flush, the latest triangles would be absent from the picture. On failure the
  // caller gets an empty buffer.
  impl_->Flush();
  PixelBuffer out;
  out.width = width();
  out.height = height();
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  if (SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), out.width * 4) != 0) {
    Debug::LogError(std::string("render: cannot read the frame back: ") + SDL_GetError());
    return {};
  }
  return out;
}

void Painter::EndFrame() {
  impl_->Flush();
  // Sweeping every 60th frame spreads the cost, so unused text really lives 121 to 180 frames
  // after its last use.
  if (++impl_->frame % 60 == 0) impl_->DropStaleText();
}

std::unique_ptr<Painter> sdl::CreatePainter(SDL_Renderer* renderer) {
  auto impl = std::make_unique<Painter::Impl>();
  impl->r = renderer;
  return std::make_unique<Painter>(std::move(impl));
}

}  // namespace engine
