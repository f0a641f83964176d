// SaveReplayButton: the end panel's "SAVE REPLAY". Keeps the battle so far (the run's recording)
// under the level's name and the next free number ("Classic_1 2") in the replays folder, and
// says on its label whether that worked.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class SaveReplayButton : public engine::Component {
 public:
  void OnEnable() override;
  void Save();
  // The first "<scene> N" (N from 1) with no saved replay yet.
  static std::string FreeName(const std::string& scene);

 private:
  void SetLabel(const std::string& text);
};

}  // namespace game
