// The data folder: preferences, log, screenshots and the picture cache live here.
#pragma once

#include <string>

namespace engine {

// --data-dir if given, else $RAGBRAWL_DATA, else the per-user data folder
// ($XDG_DATA_HOME/ragbrawl or ~/.local/share/ragbrawl). Created with its parents if missing.
// If it cannot be created or written, logs an error naming it and falls back to a folder
// under the system's temporary directory. Returns an absolute path.
std::string ResolveDataFolder(const std::string& commandLineDir);

// The data folder of this run, for code that writes into it (screenshots): the last one
// ResolveDataFolder returned, or one set here (tests). Resolved with no command line if neither.
void SetDataFolder(const std::string& path);
std::string DataFolder();

}  // namespace engine
