// The one check of an address the game may fetch or open: http or https (any case), a host,
// no space or control character. Every web client (libcurl here, the browser's fetch in the
// web build) and the URL launcher ask it first; libcurl is held to the same two schemes for
// every redirect as well.
#pragma once

#include <string_view>

namespace engine {

bool IsWebAddress(std::string_view url);

}  // namespace engine
