/*
 * Finds a scene's sound sources by object name and sets their volumes together, and runs the links
 * that panels call on other controllers.
 */
#include "platform/video_sound.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "platform/panel_links.h"

namespace game {

void VideoSound::Find() {
  // The order matters: firstVolume reads entry 0, "SoundDame". The array must have a name for each
  // entry of sources.
  static const char* const names[] = {"SoundDame", "SoundHit", "MusicCountTime", "MusicBg"};
  for (size_t i = 0; i < sources.size(); ++i) {
    engine::GameObject* go = engine::GameObject::Find(names[i]);
    sources[i] = go ? go->GetComponent<engine::AudioSource>() : nullptr;
  }
}

void VideoSound::SetVolume(float volume) {
  for (auto& s : sources)
    if (engine::AudioSource* source = s.get()) source->volume = volume;
}

// Without a first source the answer is full volume, 1.
float VideoSound::firstVolume() const {
  const engine::AudioSource* first = sources[0].get();
  return first ? first->volume : 1.f;
}

void PanelLinks::Run(const std::function<void()>& link, const char* who, const char* what) {
  if (link) {
    link();
    return;
  }
  engine::Debug::LogError(std::string(who) + ": there is nothing in this scene to " + what);
}

}  // namespace game
