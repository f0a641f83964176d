// The spawners and the two-player panels; their behaviour comes with the endless and
// two-player modes. Until a scene carries them, Instance stays null and callers skip them.
#include "match/endless_mode_manager.h"
#include "match/solo_mode_manager.h"

namespace game {

void EndlessModeManager::_GetEnemy(engine::Vector3) {}
void VikingSpawnEnemy::_GetEnemy(engine::Vector3) {}
void SoloModeManager::clickPause() {}
void SoloModeManager::_OnEndGame(const std::string&) {}
void Multiplayer::clickVersus() {}

}  // namespace game
