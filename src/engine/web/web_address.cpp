/*
 * Accepts or refuses an address by its scheme, then by the character where the host starts, then
 * by each byte.
 */
#include "engine/web/web_address.h"

#include <strings.h>

#include <cstring>

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && strncasecmp(s.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "http://")) hostStart = 7;
  else if (StartsWithNoCase(url, "https://")) hostStart = 8;
  else return false;
  if (url.size() == hostStart || std::strchr("/?#@:", url[hostStart])) return false;  // no host
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace engine
