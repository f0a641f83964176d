// Resource: shared, immutable data loaded by name (sprites, sounds, fonts).
#pragma once

#include <string>

namespace engine {

class Resource {
 public:
  virtual ~Resource() = default;
  std::string name;  // the name it is loaded by, e.g. "jtzs_wo"
};

}  // namespace engine
