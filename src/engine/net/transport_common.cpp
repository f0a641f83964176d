/*
 * Holds the address helpers that need no ENet: one splits and checks the endpoint a player types,
 * the other lists this machine's IPv4 addresses. The system's interface list is used except under
 * Emscripten, where the result is empty.
 */
#ifndef __EMSCRIPTEN__
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#endif

#include <cstdlib>

#include "engine/net/transport.h"

namespace engine::net {

bool ParseEndpoint(const std::string& text, std::string& address, uint16_t& port, std::string* why) {
  // Splits at the last colon; with none, the whole text is the port and the address comes back
  // empty.
  const size_t colon = text.rfind(':');
  const std::string host = colon == std::string::npos ? "" : text.substr(0, colon);
  const std::string digits = colon == std::string::npos ? text : text.substr(colon + 1);
  // strtol alone would accept a sign or leading spaces. Five digits cannot overflow, and "65536"
  // gets through here to fail the range check.
  const bool numeric =
      !digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos;
  const long value = numeric ? std::strtol(digits.c_str(), nullptr, 10) : 0;
  if (value < 1 || value > 65535) {
    if (why) *why = "\"" + text + "\" has no port 1..65535 (expected PORT or HOST:PORT)";
    return false;
  }
  // ":5000" is refused, while plain "5000" is fine and means no particular address.
  if (colon != std::string::npos && host.empty()) {
    if (why) *why = "\"" + text + "\" has no host before the port";
    return false;
  }
  if (host.size() > 253 || host.find_first_of(" /\\") != std::string::npos) {
    if (why) *why = "\"" + text + "\" is not a host name or address";
    return false;
  }
  // The outputs are written only after every check has passed.
  address = host;
  port = static_cast<uint16_t>(value);
  return true;
}

std::vector<std::string> LocalAddresses() {
#ifdef __EMSCRIPTEN__
  return {};  // a page has no address of its own to share
#else
  std::vector<std::string> out, loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before its family.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
    (std::string(text).starts_with("127.") ? loopback : out).push_back(text);
  }
  // The texts were copied into strings, so the system's list can go.
  freeifaddrs(list);
  out.insert(out.end(), loopback.begin(), loopback.end());
  return out;
#endif
}

}  // namespace engine::net
