/*
 * Holds the one process-wide identity; setting it replaces the whole value, and environment
 * variable names are built from its folder at each call.
 */
#include "engine/core/app_identity.h"

#include <cctype>
#include <utility>

namespace engine {

namespace {
AppIdentity& Identity() {
  static AppIdentity identity;
  return identity;
}
}  // namespace

void SetAppIdentity(AppIdentity identity) { Identity() = std::move(identity); }

const AppIdentity& GetAppIdentity() { return Identity(); }

std::string AppEnvironmentVariable(const std::string& suffix) {
  std::string name = Identity().folder;
  // toupper is undefined for negative values, hence the unsigned cast.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name + "_" + suffix;
}

}  // namespace engine
