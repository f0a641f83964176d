/*
 * Walks an OGG file from page to page by the sizes in the page headers and never looks inside the
 * audio packets. ReadOggVorbisInfo takes the format from the first page, then keeps the granule
 * position of the last page with the same serial. One damaged page anywhere fails the whole read.
 */
#include "engine/audio/ogg_vorbis_info.h"

#include <cstring>

namespace engine {

namespace {

constexpr size_t kPageHeader = 27;  // up to and including the segment count

// The top byte is widened before its shift: as a plain int, a value of 128 or more would be
// shifted into the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int64_t Le64(const uint8_t* p) { return static_cast<int64_t>(Le32(p) | static_cast<uint64_t>(Le32(p + 4)) << 32); }

struct Page {
  int64_t granule;
  uint32_t serial;
  const uint8_t* body;
  size_t bodySize;
  size_t next;  // offset of the following page
};

// Needs at <= size, since the unsigned size - at would wrap otherwise. page is written only on
// success.
bool ReadPage(const uint8_t* data, size_t size, size_t at, Page& page, std::string& error) {
  const std::string where = " at byte " + std::to_string(at);
  if (size - at < kPageHeader || std::memcmp(data + at, "OggS", 4) != 0) {
    error = "damaged OGG page" + where;
    return false;
  }
  const uint8_t* h = data + at;
  const size_t segments = h[26];
  if (size - at < kPageHeader + segments) {
    error = "truncated OGG page" + where;
    return false;
  }
  size_t body = 0;
  // The body length is the sum of the segment bytes: 255, 255 and 10 make 520.
  for (size_t i = 0; i < segments; ++i) body += h[kPageHeader + i];
  const size_t start = at + kPageHeader + segments;
  if (size - start < body) {
    error = "truncated OGG page" + where;
    return false;
  }
  page = {Le64(h + 6), Le32(h + 14), data + start, body, start + body};
  return true;
}

bool ReadIdentification(const Page& first, OggVorbisInfo& info, std::string& error) {
  // Packet type 1, "vorbis", version (4 bytes), channels (1), rate (4).
  if (first.bodySize < 16 || first.body[0] != 1 || std::memcmp(first.body + 1, "vorbis", 6) != 0) {
    error = "an OGG file without a Vorbis stream (only Vorbis is supported)";
    return false;
  }
  info.channels = first.body[11];
  info.frequency = static_cast<int>(Le32(first.body + 12));
  if (info.channels <= 0 || info.frequency <= 0) {
    error = "an OGG Vorbis header with no channels or no sample rate";
    return false;
  }
  return true;
}

}  // namespace

bool LooksLikeOgg(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

bool ReadOggVorbisInfo(const uint8_t* data, size_t size, OggVorbisInfo& info, std::string& error) {
  info = {};
  Page page{};
  if (!ReadPage(data, size, 0, page, error) || !ReadIdentification(page, info, error)) return false;
  const uint32_t serial = page.serial;
  int64_t last = -1;
  // next lies at least 27 bytes past at and never beyond size, so the loop ends.
  for (size_t at = page.next; at < size; at = page.next) {
    if (!ReadPage(data, size, at, page, error)) return false;
    if (page.serial == serial && page.granule >= 0) last = page.granule;  // -1: no packet ends here
  }
  if (last <= 0) {
    error = "an OGG Vorbis stream without audio";
    return false;
  }
  info.samples = last;
  return true;
}

}  // namespace engine
