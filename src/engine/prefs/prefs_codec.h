// The prefs.json format (described in player_prefs.h): text to values and back.
#pragma once

#include <map>
#include <string>

#include "engine/prefs/player_prefs.h"

namespace engine::prefs_codec {

using Values = std::map<std::string, PlayerPrefs::Value>;
// Top-level members this version does not know (a newer game's section), as JSON text: kept
// and written back so that a save never drops them.
using Sections = std::map<std::string, std::string>;

// Parses a prefs file. On failure returns false with what is wrong (a JSON pointer and what
// was expected, or the parser's message) in *error; out is then unspecified.
bool Decode(const std::string& text, Values& out, std::string* error, Sections* unknown = nullptr);
std::string Encode(const Values& values, const Sections& unknown = {});

}  // namespace engine::prefs_codec
