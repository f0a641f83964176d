// TextCoinManager: the pool of floating coin texts shown where an enemy died.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class TextCoinManager : public engine::Component {
 public:
  static inline engine::Handle<TextCoinManager> Instance;
  virtual void playEffect(engine::Vector3 position, const std::string& text);
};

}  // namespace game
