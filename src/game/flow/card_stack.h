// CardStack: lays the shown rows of an end-of-battle card one under the other from its top and
// fits the card's height to them, so a row that is hidden (the double-coins offer without a
// video, the coins after a loss) leaves no gap: the rows below move up and the card shrinks.
// Rows are anchored and pivoted at their top centre; the card stays centred.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class CardStack : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> rows;  // scene: top to bottom
  float top = 0;                                         // from the card's top edge to the first row
  float spacing = 0;                                     // between rows
  float bottom = 0;  // from the last row to the card's bottom edge (the buttons live there)

  void OnEnable() override { Layout(); }
  void LateUpdate() override;
  void Layout();

 private:
  uint64_t shown_ = ~uint64_t{0};  // which rows were shown at the last layout
};

}  // namespace game
