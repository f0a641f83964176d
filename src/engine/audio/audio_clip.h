// AudioClip: a sound loaded from a WAV or OGG Vorbis file. Its length is read from the file
// itself, so it is known headless; the sound device decodes the bytes when it first plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resource.h"

namespace engine {

class AudioClip : public Resource {
 public:
  // Reads a WAV or OGG Vorbis file. nullptr when the file is missing, damaged or of another
  // format, with the reason in *error when given, else in the log.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path, std::string* error = nullptr);
  // The same from bytes in memory; `where` names their origin in errors.
  static std::shared_ptr<AudioClip> LoadFromMemory(std::vector<uint8_t> bytes, const std::string& where,
                                                   std::string* error = nullptr);
  // A silent clip of lengthSamples sample frames (tests, placeholders).
  static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency);

  // Seconds.
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0; }
  // Sample frames (one per channel group).
  int64_t samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // The file it was read from, without its folder ("music_a.ogg"); the name for a made clip.
  const std::string& fileName() const { return fileName_; }
  void SetFileName(std::string file) { fileName_ = std::move(file); }
  // The encoded file, as the sound device decodes it.
  const std::vector<uint8_t>& encoded() const { return encoded_; }

 private:
  std::vector<uint8_t> encoded_;
  std::string fileName_;
  int64_t samples_ = 0;
  int channels_ = 0;
  int frequency_ = 0;
};

}  // namespace engine
