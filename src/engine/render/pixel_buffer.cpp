#include "engine/render/pixel_buffer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

namespace {
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}
}  // namespace

bool PixelBuffer::SavePng(const std::string& path, std::string* error) const {
  if (empty()) {
    SetError(error, "cannot save " + path + ": the picture is empty");
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    SetError(error, "cannot save " + path + ": " + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) SetError(error, "cannot save " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

namespace {
// Takes the loaded surface (or null); `what` names the source in the error.
std::optional<PixelBuffer> FromSurface(SDL_Surface* loaded, const std::string& what, std::string* error) {
  if (!loaded) {
    SetError(error, "cannot read picture " + what + ": " + IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    SetError(error, "cannot read picture " + what + ": " + SDL_GetError());
    return std::nullopt;
  }
  PixelBuffer out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(out.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}
}  // namespace

std::optional<PixelBuffer> PixelBuffer::LoadFile(const std::string& path, std::string* error) {
  return FromSurface(IMG_Load(path.c_str()), path, error);
}

std::optional<PixelBuffer> PixelBuffer::Decode(const std::string& bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "cannot read picture from memory: there are no bytes");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return FromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, "from memory", error);
}

}  // namespace engine
