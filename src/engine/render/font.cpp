/*
 * Opens font files through SDL_ttf and picks the font that can draw a character. Each Font keeps
 * its open handles by pixel size; sdl::FontAtSize fills that table on demand and evicts by last
 * use, and loading and glyph tests go through it too. The default font and the fallback list are
 * process-wide, found on first use and looked up again when their paths change. The UTF-8 helpers
 * decode one code point at a time and turn bad bytes into U+FFFD.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/app_identity.h"
#include "engine/core/debug.h"
#include "engine/render/sdl_font.h"
#include "engine/scene/resources.h"

namespace engine {

struct Font::Impl {
  struct Opened {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  std::map<int, Opened> sizes;
  // Counts lookups and serves as the clock for lastUse: a larger number means used more recently.
  uint64_t uses = 0;
  // A null handle is a remembered failure to open, with nothing to close.
  ~Impl() {
    for (auto& [px, o] : sizes)
      if (o.font) TTF_CloseFont(o.font);
  }
};

namespace {

// Starts the library on first need. A failed start is not remembered, so the next call tries again
// and logs again.
bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() == 0) return true;
  Debug::LogError(std::string("text: the font library did not start: ") + TTF_GetError());
  return false;
}

std::string g_defaultPath;

std::vector<std::string> g_fallbackPaths = {
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
};

struct Fallbacks {
  bool loaded = false;
  std::vector<std::shared_ptr<Font>> fonts;
};

Fallbacks& FallbackFonts() {
  static Fallbacks f;
  if (!f.loaded) {
    // Set before the search, so a machine with none of these files is not searched again for each
    // character.
    f.loaded = true;
    for (const std::string& p : g_fallbackPaths)
      if (std::filesystem::exists(p))
        if (auto font = Font::LoadFromFile(p)) f.fonts.push_back(font);
  }
  return f;
}

std::vector<std::string> DefaultCandidates() {
  std::vector<std::string> c;
  if (!g_defaultPath.empty()) c.push_back(g_defaultPath);
  c.push_back(Resources::AssetFile("fonts/DejaVuSans.ttf"));
  if (const char* s = std::getenv(AppEnvironmentVariable("SOURCE_DIR").c_str()))
    c.push_back(std::string(s) + "/assets/fonts/DejaVuSans.ttf");
  c.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return c;
}

// Encodes without a range check, as its input comes from NextCodePoint. U+20AC gives E2 82 AC: the
// top bits join the lead byte, and the last six bits are added by the shared final line.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

bool HasGlyph(const Font& f, char32_t cp) {
  // The size does not matter for whether a glyph exists, so one fixed size, the one LoadFromFile
  // opens, answers for all.
  TTF_Font* t = sdl::FontAtSize(f, 16);
  return t && TTF_GlyphIsProvided32(t, static_cast<Uint32>(cp));
}

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path, std::string* error) {
  if (!EnsureTtf()) {
    if (error) *error = "cannot load font " + path + ": the font library did not start";
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<Font> f(new Font());
  f->path_ = path;
  f->name = std::filesystem::path(path).stem().string();
  TTF_Font* opened = sdl::FontAtSize(*f, 16);
  if (!opened) {
    if (error) *error = "cannot load font " + path + ": " + TTF_GetError();
    return nullptr;
  }
  // A damaged file can open yet draw nothing: measure a few letters to know.
  int w = 0, h = 0;
  if (!TTF_GlyphIsProvided32(opened, 'A') || TTF_SizeUTF8(opened, "Ag", &w, &h) != 0 || w <= 0 || h <= 0) {
    if (error) *error = "cannot load font " + path + ": the file is damaged (it draws no letters)";
    return nullptr;
  }
  return f;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static std::string loadedFrom;
  static bool reported = false;
  // What the first candidate is made of: compared without building the list, since every text
  // drawn without a font of its own asks each frame.
  static std::string keyPath, keyRoot;
  if (font && keyPath == g_defaultPath && keyRoot == Resources::assetsRoot()) return font;
  const auto candidates = DefaultCandidates();
  keyPath = g_defaultPath;
  keyRoot = Resources::assetsRoot();
  // The inputs changed but may still lead to the same first candidate, as when the assets root
  // moves while an explicit path is set; the loaded font then stays.
  if (font && loadedFrom == candidates.front()) return font;
  std::string damaged;  // a candidate that is there but cannot be used: said, not skipped silently
  for (const std::string& p : candidates) {
    if (!std::filesystem::exists(p)) continue;
    std::string why;
    if ((font = LoadFromFile(p, &why))) {
      // Records the head of the list, not p, so a font found further down is kept for as long as
      // the head is the same.
      loadedFrom = candidates.front();
      if (!damaged.empty()) Debug::LogWarning("text: " + damaged + "; drawing with " + p + " instead");
      return font;
    }
    if (damaged.empty()) damaged = why;
  }
  if (!damaged.empty()) Debug::LogError("text: " + damaged);
  if (!reported) Debug::LogError("text: no font found (looked for " + candidates.front() + ")");
  reported = true;
  return nullptr;
}

void Font::SetDefaultFontPath(const std::string& path) { g_defaultPath = path; }

void Font::SetFallbackPaths(std::vector<std::string> paths) {
  g_fallbackPaths = std::move(paths);
  // The fresh struct has `loaded` false, so the next lookup loads from the new list.
  FallbackFonts() = Fallbacks{};
}

// The handle belongs to the Font, and a later call for another size may close it, so fetch it
// again for each use instead of storing it.
TTF_Font* sdl::FontAtSize(const Font& font, int pixelSize) {
  if (pixelSize < 1 || !EnsureTtf()) return nullptr;
  Font::Impl& impl = font.impl();
  auto it = impl.sizes.find(pixelSize);
  if (it != impl.sizes.end()) {
    it->second.lastUse = ++impl.uses;
    return it->second.font;
  }
  // Text that zooms with the camera asks for every size in turn, each some 50 kB of font
  // tables and glyphs: the size used least recently goes to make room.
  if (impl.sizes.size() >= Font::kMaxOpenSizes) {
    auto oldest = impl.sizes.begin();
    for (auto o = impl.sizes.begin(); o != impl.sizes.end(); ++o)
      if (o->second.lastUse < oldest->second.lastUse) oldest = o;
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    // Its map entry holds the new size: the swap allocates no node.
    auto node = impl.sizes.extract(oldest);
    TTF_Font* f = TTF_OpenFont(font.path().c_str(), pixelSize);
    node.key() = pixelSize;
    node.mapped() = {f, ++impl.uses};
    impl.sizes.insert(std::move(node));
    return f;
  }
  TTF_Font* f = TTF_OpenFont(font.path().c_str(), pixelSize);
  impl.sizes[pixelSize] = {f, ++impl.uses};  // a failure is remembered too
  return f;
}

size_t Font::openSizes() const { return impl_->sizes.size(); }

std::string sdl::SanitizeUtf8(const std::string& text) {
  std::string out;
  SanitizeUtf8(text, out);
  return out;
}

// `text` and `out` must be different strings, because `out` is cleared before `text` is read.
void sdl::SanitizeUtf8(const std::string& text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) AppendUtf8(out, sdl::NextCodePoint(text, i));
}

// Needs i < s.size(). Moves i past a valid sequence, or by one byte on a bad one, so loops over
// the text always end.
char32_t sdl::NextCodePoint(const std::string& s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload: for three bytes the mask is 0x0F, so E2 gives 2.
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Smallest value each length may encode, which rejects overlong forms: C0 80 decodes to 0, below
  // 0x80, and yields U+FFFD for each of its two bytes.
  static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

// Returns `primary` itself when no font has the glyph; LayOutLine compares addresses to detect a
// fallback. A fallback's reference lasts until SetFallbackPaths replaces the list.
const Font& sdl::FontForCodePoint(const Font& primary, char32_t c) {
  if (c <= 0x20 || HasGlyph(primary, c)) return primary;
  for (const auto& f : FallbackFonts().fonts)
    if (HasGlyph(*f, c)) return *f;
  return primary;
}

}  // namespace engine
