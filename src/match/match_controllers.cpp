// The level flow and the HUD; their behaviour comes with the match-flow
// subsystem. Until a scene carries them, Instance stays null and callers skip them.
#include "match/gui_manager.h"
#include "match/gui_screen_space.h"

namespace game {

void GUIManager::OnLose() {}
void GUIManager::OnCompleted() {}
void GUIScreenSpace::setTextOnLose() {}
void GUIScreenSpace::setTextSoloMode(const std::string&) {}
void GUIScreenSpace::setTextResult(const std::string&) {}
void GUIScreenSpace::setCoin() {}
void GUIScreenSpace::setTextTime(int) {}
void GUIScreenSpace::startCountReady() {}

}  // namespace game
