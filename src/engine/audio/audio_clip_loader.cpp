// Sounds load by name through Resources: "sounds/hit" is resources/sounds/hit.wav or .ogg.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip.h"
#include "engine/scene/resources.h"

namespace engine {

namespace {

std::shared_ptr<AudioClip> LoadClip(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = AudioClip::LoadFromMemory(std::move(bytes), "", &error);  // Resources names the file
  if (clip) clip->SetFileName(std::filesystem::path(file).filename().string());
  return clip;
}

}  // namespace

void RegisterAudioLoaders() { Resources::RegisterLoader<AudioClip>("AudioClip", {".wav", ".ogg"}, LoadClip); }

}  // namespace engine
