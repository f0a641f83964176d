#include "game/show/music_and_sound_man.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "game/show/sound_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(MusicAndSoundMan, ENGINE_FIELD(MusicAndSoundMan, isMusic), ENGINE_FIELD(MusicAndSoundMan, isSound));

float MusicAndSoundMan::StoredVolume(const char* key) {
  if (!PlayerPrefs::HasKey(key)) return 1;  // never set: full
  const float v = PlayerPrefs::GetFloat(key);
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
}

void MusicAndSoundMan::OnEnable() {
  Instance = this;
  AD.clear();
  for (AudioSource* s : GetComponentsInChildren<AudioSource>(true)) AD.emplace_back(s);
}

// Every scene's sources follow the settings from the start, not only the menu's; by Start the
// scene's surviving sound-effect player has registered too.
void MusicAndSoundMan::Start() { changeInfo(); }

void MusicAndSoundMan::changeInfo() {
  isMusic = PlayerPrefs::GetInt(keys::Music) == 1;
  isSound = PlayerPrefs::GetInt(keys::Sound) == 1;
  const float music = StoredVolume(keys::MusicVolume), sound = StoredVolume(keys::SoundVolume);
  for (const Handle<AudioSource>& h : AD) {
    AudioSource* s = h.get();
    if (!s) continue;
    const bool isMusicSource = s->CompareTag("MUSIC");
    s->mute = isMusicSource ? !isMusic : !isSound;
    s->mixVolume = isMusicSource ? music : sound;
  }
  // The surviving sound-effect player lives outside this tree: it follows the setting too.
  if (SoundManager* sm = SoundManager::Instance)
    for (AudioSource* s : sm->GetComponentsInChildren<AudioSource>(true)) s->mute = !isSound, s->mixVolume = sound;
  session().battle.isVibration = PlayerPrefs::GetInt(keys::Vibration) == 1;
}

}  // namespace game
