// The prefs.json format (described in player_prefs.h): text to values and back.
#pragma once

#include <map>
#include <string>

#include "engine/prefs/player_prefs.h"

namespace engine::prefs_codec {

using Values = std::map<std::string, PlayerPrefs::Value>;

// Parses a prefs file. On failure returns false with what is wrong (a JSON pointer and what
// was expected, or the parser's message) in *error; out is then unspecified.
bool Decode(const std::string& text, Values& out, std::string* error);
std::string Encode(const Values& values);

}  // namespace engine::prefs_codec
