// Sets the application's identity for one test and puts the previous one back after it.
#pragma once

#include <utility>

#include "engine/core/app_identity.h"

namespace engine::testing {

class ScopedAppIdentity {
 public:
  explicit ScopedAppIdentity(AppIdentity identity) : old_(GetAppIdentity()) { SetAppIdentity(std::move(identity)); }
  ~ScopedAppIdentity() { SetAppIdentity(old_); }
  ScopedAppIdentity(const ScopedAppIdentity&) = delete;
  ScopedAppIdentity& operator=(const ScopedAppIdentity&) = delete;

 private:
  AppIdentity old_;
};

}  // namespace engine::testing
