#include "game/show/music_and_sound_man.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "game/show/sound_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(MusicAndSoundMan, ENGINE_FIELD(MusicAndSoundMan, isMusic), ENGINE_FIELD(MusicAndSoundMan, isSound));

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
  for (const Handle<AudioSource>& h : AD) {
    AudioSource* s = h.get();
    if (!s) continue;
    s->mute = s->CompareTag("MUSIC") ? !isMusic : !isSound;
  }
  // The surviving sound-effect player lives outside this tree: it follows the setting too.
  if (SoundManager* sm = SoundManager::Instance)
    for (AudioSource* s : sm->GetComponentsInChildren<AudioSource>(true)) s->mute = !isSound;
  session().battle.isVibration = PlayerPrefs::GetInt(keys::Vibration) == 1;
}

}  // namespace game
