#include "engine/render/pixel_buffer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}
}  // namespace

namespace {
// An SDL stream that appends what is written to a string.
size_t AppendTo(SDL_RWops* rw, const void* bytes, size_t size, size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
  return count;
}
int CloseAppender(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// Writes the whole of data to the file at path. A regular file left half written is removed
// (never a device or a FIFO the path names). The reason of a failure is the system's (a
// read-only folder, a full disk), not a bare "cannot open".
bool WriteWholeFile(const std::string& path, const std::string& data, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return SetError(error, "cannot save " + path + ": " + std::strerror(errno)), false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  int failure = 0;
  for (size_t done = 0; done < data.size() && !failure;) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) done += static_cast<size_t>(n);
    else if (n == 0) failure = ENOSPC;
    else if (errno != EINTR) failure = errno;
  }
  if (::close(fd) != 0 && !failure) failure = errno;
  if (!failure) return true;
  SetError(error, "cannot save " + path + ": " + std::strerror(failure));
  if (regular) ::unlink(path.c_str());
  return false;
}
}  // namespace

bool PixelBuffer::EncodePng(std::string& out, std::string* error) const {
  out.clear();
  if (empty()) return SetError(error, "the picture is empty"), false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return SetError(error, SDL_GetError()), false;
  SDL_RWops* rw = SDL_AllocRW();
  bool ok = rw != nullptr;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = AppendTo;
    rw->close = CloseAppender;
    rw->hidden.unknown.data1 = &out;
    ok = IMG_SavePNG_RW(s, rw, 1) == 0;
  }
  if (!ok) SetError(error, IMG_GetError());
  SDL_FreeSurface(s);
  if (!ok) out.clear();
  return ok;
}

bool PixelBuffer::SavePng(const std::string& path, std::string* error) const {
  std::string png, why;
  if (!EncodePng(png, &why)) return SetError(error, "cannot save " + path + ": " + why), false;
  return WriteWholeFile(path, png, error);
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
    std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width],
                static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(out.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}
}  // namespace

std::optional<PixelBuffer> PixelBuffer::LoadFile(const std::string& path, std::string* error) {
  return FromSurface(IMG_Load(path.c_str()), path, error);
}

namespace {

uint32_t Be16(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]));
}
uint32_t Be32(const std::string& b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }
uint32_t Le16(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t Le32(const std::string& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

struct Header {
  const char* type = nullptr;  // as SDL_image names the format
  uint64_t width = 0, height = 0;
};

// The format and size a picture's first bytes claim; no type when they are none we read.
Header ReadHeader(const std::string& b) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0)
    return {"PNG", Be32(b, 16), Be32(b, 20)};
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return {"GIF", Le16(b, 6), Le16(b, 8)};
  if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
    if (Le32(b, 14) == 12) return {"BMP", Le16(b, 18), Le16(b, 20)};  // the old core header
    const auto side = [&](size_t at) {
      return static_cast<uint64_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(Le32(b, at)))));
    };
    return {"BMP", side(18), side(22)};  // a negative height is a top-down picture
  }
  if (b.size() >= 30 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WEBP") == 0) {
    if (b.compare(12, 4, "VP8X") == 0)  // sizes less one, 24 bits each
      return {"WEBP", (Le32(b, 24) & 0xFFFFFF) + 1, (Le32(b, 27) & 0xFFFFFF) + 1};
    if (b.compare(12, 4, "VP8L") == 0)  // sizes less one, 14 bits each
      return {"WEBP", (Le32(b, 21) & 0x3FFF) + 1, ((Le32(b, 21) >> 14) & 0x3FFF) + 1};
    if (b.compare(12, 4, "VP8 ") == 0) return {"WEBP", Le16(b, 26) & 0x3FFF, Le16(b, 28) & 0x3FFF};
    return {};
  }
  if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8) {
    for (size_t i = 2; i + 9 <= b.size();) {
      if (static_cast<uint8_t>(b[i]) != 0xFF) break;
      const uint8_t marker = static_cast<uint8_t>(b[i + 1]);
      if (marker == 0xFF) {
        ++i;
        continue;
      }
      if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
        i += 2;
        continue;
      }
      // A start-of-frame segment (not the tables C4, C8 and CC) holds the size.
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        return {"JPG", Be16(b, i + 7), Be16(b, i + 5)};
      i += 2 + Be16(b, i + 2);
    }
    return {"JPG", 0, 0};  // no frame before the end: the decoder says what is wrong
  }
  return {};
}

}  // namespace

std::optional<PixelBuffer> PixelBuffer::Decode(const std::string& bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "cannot read picture from memory: there are no bytes");
    return std::nullopt;
  }
  // Checked before decoding: a few bytes that claim 60000 x 60000 pixels made the decoder take
  // gigabytes of memory.
  const Header h = ReadHeader(bytes);
  if (!h.type) {
    SetError(error, "cannot read picture from memory: it is not a PNG, JPEG, GIF, BMP or WebP picture");
    return std::nullopt;
  }
  if (h.width > kMaxDecodedSide || h.height > kMaxDecodedSide) {
    SetError(error, "cannot read picture from memory: it claims " + std::to_string(h.width) + " x " +
                        std::to_string(h.height) + " pixels, more than " + std::to_string(kMaxDecodedSide) +
                        " on a side");
    return std::nullopt;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    SetError(error, "cannot read picture from memory: too many bytes");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return FromSurface(rw ? IMG_LoadTyped_RW(rw, 1, h.type) : nullptr, "from memory", error);
}

}  // namespace engine
