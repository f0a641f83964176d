// PixelBuffer: a picture in memory (RGBA bytes, rows from the top), as read back from a
// rendered frame or from a PNG file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<Color32> pixels;  // width * height, row after row

  bool empty() const { return pixels.empty(); }
  // Transparent black outside the picture.
  Color32 At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    return pixels[static_cast<size_t>(y) * width + x];
  }

  // Writes a PNG; false with *error (naming the path and the system's reason) if it could not,
  // and then no half-written file is left.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;
  // The PNG file's bytes in out; false with *error if the picture is empty or cannot be encoded.
  bool EncodePng(std::string& out, std::string* error = nullptr) const;
  // Reads a PNG (or any picture SDL_image knows); nullopt with *error if it cannot.
  static std::optional<PixelBuffer> LoadFile(const std::string& path, std::string* error = nullptr);
  // Reads a PNG, JPEG, GIF, BMP or WebP picture from bytes in memory (a download, a cached copy);
  // nullopt with *error if they are none, or claim more than kMaxDecodedSide pixels on a side.
  static std::optional<PixelBuffer> Decode(const std::string& bytes, std::string* error = nullptr);
  static constexpr int kMaxDecodedSide = 4096;
};

}  // namespace engine
