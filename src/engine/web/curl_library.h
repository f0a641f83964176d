// libcurl is opened on the first web request, not by the loader at start-up: it and the two
// dozen libraries it brings were a third of a short headless run, and most runs never go online.
#pragma once

#include <string>

namespace engine::curl_library {

// The file the desktop build opens (Debian's libcurl4).
inline constexpr const char* kFile = "libcurl.so.4";

// Opens `file` and finds every function the transfers call in it: false, with a sentence naming
// the file (and the function missing) in error, when it cannot. The library stays open.
bool Load(const char* file, std::string& error);

}  // namespace engine::curl_library
