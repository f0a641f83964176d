// The sound-effect player; its clips and settings come with the audio subsystem. Until a
// scene carries it, Instance stays null and callers skip it.
#include "audio/sound_manager.h"

namespace game {

void SoundManager::playClip_Dead() {}
void SoundManager::playClipDame() {}
void SoundManager::playClipHit() {}

}  // namespace game
