// The data folder: preferences, log, screenshots and the picture cache live here.
#pragma once

#include <string>

namespace engine {

// --data-dir if given, else $<FOLDER>_DATA, else the per-user data folder ($XDG_DATA_HOME/<folder>
// or ~/.local/share/<folder>; the folder of AppIdentity). Created with its parents if missing.
// A folder that exists and can be read but not written is used read-only (a warning names
// it; DataFolderIsReadOnly() then says so). One that cannot be created or read at all is
// reported as an error and replaced by a new private folder under the system's temporary
// directory, never one that other runs share. Returns an absolute path.
std::string ResolveDataFolder(const std::string& commandLineDir);
// Whether the folder ResolveDataFolder returned last can only be read.
bool DataFolderIsReadOnly();

// Takes <dir>/instance.lock for the rest of the process, so that two instances do not write
// one folder's files at once. False when another process holds it (or it cannot be made).
bool LockDataFolder(const std::string& dir);

// The data folder of this run, for code that writes into it (screenshots): the last one
// ResolveDataFolder returned, or one set here (tests). Resolved with no command line if neither.
void SetDataFolder(const std::string& path);
std::string DataFolder();

}  // namespace engine
