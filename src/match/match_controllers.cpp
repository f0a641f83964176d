// The two-player panels; their behaviour comes with the two-player modes. Until a scene
// carries them, Instance stays null and callers skip them.
#include "match/solo_mode_manager.h"

namespace game {

void SoloModeManager::clickPause() {}
void SoloModeManager::_OnEndGame(const std::string&) {}
void Multiplayer::clickVersus() {}

}  // namespace game
