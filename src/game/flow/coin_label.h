// CoinLabel: a text that shows the coin balance, kept current while shown.
#pragma once

#include "engine/core/component.h"

namespace game {

class CoinLabel : public engine::Component {
 public:
  void OnEnable() override;
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace game
