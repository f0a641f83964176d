// Clicking a UI object by its path from a root object ("GUI_/panelEndgame/btnNext"), the way
// a player's tap reaches it: the object must exist, be shown, and have a component that can
// be clicked now (PointerClickHandler::CanClick).
#pragma once

#include <string>

namespace engine {

// True when a click handler ran; otherwise *why says what was missing.
bool ClickObjectAtPath(const std::string& path, std::string* why);

}  // namespace engine
