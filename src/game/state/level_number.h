// The level number held as decimal text (RAMMode.nameLevel) as an int; text that is not a
// whole number in range reads 0 rather than throwing or wrapping.
#pragma once

#include <charconv>
#include <string>

namespace game {

inline int ParseLevelNumber(const std::string& text) {
  int n = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, n);
  return ec == std::errc() && ptr == end ? n : 0;
}

}  // namespace game
