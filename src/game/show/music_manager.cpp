#include "game/show/music_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(MusicManager, ENGINE_FIELD(MusicManager, clipsBG), ENGINE_FIELD(MusicManager, adCountTime),
                 ENGINE_FIELD(MusicManager, admusicBG));

int MusicManager::randomIndex(int trackCount) {
  if (trackCount <= 0) return -1;
  return Random::Range(0, trackCount);  // upper end excluded: 0 .. n-1, the last track included
}

void MusicManager::playClipBG() {
  if (!admusicBG) return;
  admusicBG->Stop();
  // The player's track (Options), or shuffle: 0, or a number no track has.
  const int n = static_cast<int>(clipsBG.size());
  const int chosen = PlayerPrefs::GetInt(keys::MusicTrack);
  const int i = chosen >= 1 && chosen <= n ? chosen - 1 : randomIndex(n);
  if (i < 0 || !clipsBG[i]) return;
  admusicBG->clip = clipsBG[i];
  admusicBG->loop = true;
  admusicBG->Play();
}

void MusicManager::stopMusic() {
  if (admusicBG) admusicBG->Stop();
}

void MusicManager::PlayClip() {
  if (!adCountTime) return;
  adCountTime->Stop();
  adCountTime->Play();
}

}  // namespace game
