/*
 * Turns WAV or OGG bytes into an AudioClip that knows its length, channels and rate but keeps the
 * sound encoded. LoadFromFile reads the file and hands the bytes to LoadFromMemory, which picks
 * the parser by the leading bytes, not by the file extension. Create builds a silent WAV in
 * memory, so a made clip has encoded bytes like a loaded one. Failures end in Fail, which gives
 * the reason to the caller or the log and returns nullptr, so a half-read clip is not handed out.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/ogg_vorbis_info.h"
#include "engine/core/debug.h"

namespace engine {

namespace {

// A RIFF header is 12 bytes: the tag, a 4-byte size that is not compared here, and the form type
// at offset 8.
bool LooksLikeWav(const std::vector<uint8_t>& b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// The top byte is widened to unsigned before the shift; as an int, a value of 0x80 or more would
// run into the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The data chunk must hold the bytes its header claims: SDL cuts a short one silently, and the
// clip's length would be the file's word against its contents.
bool WavDataFits(const std::vector<uint8_t>& b, std::string& error) {
  // Starts behind the 12-byte RIFF header and hops from chunk to chunk; the condition guarantees
  // that the 8 bytes of id and size can be read, and that the subtractions below do not wrap.
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le32(b.data() + at + 4);
    if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (size <= b.size() - at - 8) return true;
      error = "a damaged WAV file (its data chunk claims " + std::to_string(size) + " bytes, the file holds " +
              std::to_string(b.size() - at - 8) + ")";
      return false;
    }
    // RIFF pads chunks to an even length: a 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1
    // = 26.
    at += 8 + static_cast<size_t>(size) + (size & 1);
  }
  error = "a damaged WAV file (no data chunk)";
  return false;
}

// SDL decodes every WAV flavour it knows (PCM, float, ADPCM); the decoded size gives the length.
bool ReadWav(const std::vector<uint8_t>& bytes, int64_t& samples, int& channels, int& frequency, std::string& error) {
  if (!WavDataFits(bytes, error)) return false;
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close rw in any case, on failure too, so there is nothing to free on the error
  // path.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
    error = std::string("a damaged WAV file (") + SDL_GetError() + ")";
    return false;
  }
  // The decoded samples are not needed, just their size in length.
  SDL_FreeWAV(buffer);
  // Bytes per sample frame: 16-bit stereo gives 16 / 8 * 2 = 4, so 176400 decoded bytes are 44100
  // frames.
  const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  if (frameBytes <= 0 || wav.freq <= 0) {
    error = "a WAV file with no channels or no sample rate";
    return false;
  }
  samples = length / frameBytes;
  channels = wav.channels;
  frequency = wav.freq;
  return true;
}

// Writes the lowest byte first, as WAV wants: 0x1234 in 2 bytes becomes 0x34, 0x12.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes a 44-byte header followed by 16-bit PCM zeros. The RIFF size leaves out its own first 8
// bytes, hence 36 + data: 100 stereo frames make 400 data bytes, a RIFF size of 436 and 444 bytes
// in total.
std::vector<uint8_t> SilentWav(int frames, int channels, int frequency) {
  const uint32_t data = static_cast<uint32_t>(frames) * channels * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + data);
  auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  text("RIFF"), Put(out, 36 + data, 4), text("WAVE"), text("fmt "), Put(out, 16, 4), Put(out, 1, 2);
  Put(out, channels, 2), Put(out, frequency, 4), Put(out, frequency * channels * 2, 4), Put(out, channels * 2, 2);
  Put(out, 16, 2), text("data"), Put(out, data, 4);
  out.resize(out.size() + data, 0);
  return out;
}

// The reason goes to *error when asked for, else to the log. Without `where` (the resource
// loader names the file itself) the message is the reason alone.
std::shared_ptr<AudioClip> Fail(const std::string& where, const std::string& reason, std::string* error) {
  const std::string message = where.empty() ? reason : "AudioClip \"" + where + "\": " + reason;
  if (error) *error = message;
  else Debug::LogError(message);
  return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot open the file", error);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(path, "cannot read the file", error);
  auto clip = LoadFromMemory(std::move(bytes), path, error);
  if (clip) {
    // The names are set here because LoadFromMemory has no path to take them from:
    // "sounds/hit.wav" gives name "hit" and fileName "hit.wav".
    clip->name = std::filesystem::path(path).stem().string();
    clip->fileName_ = std::filesystem::path(path).filename().string();
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::vector<uint8_t> bytes, const std::string& where,
                                                     std::string* error) {
  auto clip = std::make_shared<AudioClip>();
  std::string reason;
  bool ok = false;
  if (LooksLikeWav(bytes)) {
    ok = ReadWav(bytes, clip->samples_, clip->channels_, clip->frequency_, reason);
  } else if (LooksLikeOgg(bytes.data(), bytes.size())) {
    OggVorbisInfo info;
    ok = ReadOggVorbisInfo(bytes.data(), bytes.size(), info, reason);
    clip->samples_ = info.samples, clip->channels_ = info.channels, clip->frequency_ = info.frequency;
  } else {
    reason = bytes.empty() ? "an empty file" : "neither a WAV nor an OGG file";
  }
  if (!ok) return Fail(where, reason, error);
  // Moved last, since the parsers above read from bytes.
  clip->encoded_ = std::move(bytes);
  return clip;
}

// Out-of-range arguments are pulled into range instead of failing: a negative length becomes 0,
// channels stay within 1 to 8, and the rate is at least 1, so lengthSeconds can divide by it.
std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->fileName_ = name;
  clip->samples_ = std::max(lengthSamples, 0);
  clip->channels_ = std::clamp(channels, 1, 8);
  clip->frequency_ = std::max(frequency, 1);
  clip->encoded_ = SilentWav(static_cast<int>(clip->samples_), clip->channels_, clip->frequency_);
  return clip;
}

}  // namespace engine
