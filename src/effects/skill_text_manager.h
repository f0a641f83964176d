// SkillTextManager: the pool of floating hit texts ("HEAD PUNCH"). Its pool comes with the
// effects subsystem; callers skip it while Instance is null.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class SkillTextManager : public engine::Component {
 public:
  static inline engine::Handle<SkillTextManager> Instance;
  // Shows text near a world position. Virtual so that tests can stand in a recorder.
  virtual void playEffect(engine::Vector3 position, const std::string& text);
};

}  // namespace game
