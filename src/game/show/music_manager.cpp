#include "game/show/music_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/random.h"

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
  const int i = randomIndex(static_cast<int>(clipsBG.size()));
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
