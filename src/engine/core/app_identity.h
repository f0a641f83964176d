// AppIdentity: who the program is to the machine and to people — the window's title, the data
// folder's name, the user agent of web requests and the prefix of its environment variables.
// The application sets it once at start-up, before any of those is used.
#pragma once

#include <string>

namespace engine {

struct AppIdentity {
  std::string name = "Game";    // shown to people: the window title
  std::string folder = "game";  // in paths, the user agent and (in capitals) environment variables
};

void SetAppIdentity(AppIdentity identity);
const AppIdentity& GetAppIdentity();

// The environment variable "<FOLDER>_<suffix>": "DATA" gives GAME_DATA for the folder "game".
std::string AppEnvironmentVariable(const std::string& suffix);

}  // namespace engine
