// HitWords: what a hit shows ("head PUNCH"): the struck limb's role, a space and the blow's name,
// cut at 48 bytes. Held by value (in a coroutine's frame), so no string is made per hit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace game {

struct HitWords {
  char chars[48];
  uint8_t size = 0;

  static HitWords Of(std::string_view role, std::string_view blow) {
    HitWords words{};
    size_t n = 0;
    auto put = [&](std::string_view part) {
      const size_t k = std::min(part.size(), sizeof words.chars - n);
      std::memcpy(words.chars + n, part.data(), k);
      n += k;
    };
    put(role);
    put(" ");
    put(blow);
    words.size = static_cast<uint8_t>(n);
    return words;
  }
  std::string_view view() const { return {chars, size}; }
};

}  // namespace game
