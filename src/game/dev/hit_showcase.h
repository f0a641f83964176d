// HitShowcase: the hit-feel demo's stand-in for a fight. At fixed moments of game time it
// lands a hit at `at` the way the limb code does: sparks, ring, the hit's words and the slow
// motion, so the feel can be watched (and screenshotted) the same way every run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class HitShowcase : public engine::Component {
 public:
  engine::Vector3 at;              // scene: where the hits land
  float firstAt = 0.9f;            // scene: game seconds of the first hit
  float every = 1;                 // scene: game seconds between hits
  std::vector<std::string> words;  // scene: the hit texts, in turn
  int hits = 0;

  void Update() override;

 private:
  double next_ = -1;
};

}  // namespace game
