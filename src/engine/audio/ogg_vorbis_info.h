// Reads the length and format of an OGG Vorbis stream from its pages, without decoding it:
// channels and rate from the identification header, length from the last granule position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct OggVorbisInfo {
  int64_t samples = 0;  // sample frames
  int channels = 0;
  int frequency = 0;
};

// True when data begins with an Ogg page.
bool LooksLikeOgg(const uint8_t* data, size_t size);
// False with the reason in error (a damaged page names its byte offset).
bool ReadOggVorbisInfo(const uint8_t* data, size_t size, OggVorbisInfo& info, std::string& error);

}  // namespace engine
