// Font: a TrueType font file for UI text, opened at each pixel size it is drawn at. Text the
// font has no glyphs for (Chinese, for one) is drawn with a fallback font that has them, when
// one is installed; otherwise as empty boxes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resource.h"

namespace engine {

class Font : public Resource {
 public:
  ~Font() override;
  // nullptr with *error (naming the file) when it is missing or not a font.
  static std::shared_ptr<Font> LoadFromFile(const std::string& path, std::string* error = nullptr);
  // The game's font: DejaVuSans from <assets>/fonts/ (or the system's copy); nullptr with one
  // error line when there is none.
  static std::shared_ptr<Font> Default();
  static void SetDefaultFontPath(const std::string& path);
  // Font files tried in order for characters a font lacks; missing files are skipped.
  static void SetFallbackPaths(std::vector<std::string> paths);

  const std::string& path() const { return path_; }
  // Pixel sizes held open at once; a text drawn at another closes the one used least recently.
  static constexpr size_t kMaxOpenSizes = 32;
  size_t openSizes() const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  Font();
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
