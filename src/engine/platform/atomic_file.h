// Whole-file writes that a crash or power cut cannot tear.
#pragma once

#include <string>

namespace engine {

// Writes data to <path>.tmp, flushes it to the disk, renames it over path and flushes the
// folder. On failure returns false with the failed step in *error and leaves path untouched.
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* error);

}  // namespace engine
