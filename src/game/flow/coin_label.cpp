#include "game/flow/coin_label.h"

#include <string>

#include "game/state/coin_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(CoinLabel);

void CoinLabel::OnEnable() {
  CoinManager::GetCoin();
  shown_ = -1;
  Update();
}

void CoinLabel::Update() {
  if (CoinManager::coin == shown_) return;
  shown_ = CoinManager::coin;
  if (Text* t = GetComponent<Text>()) t->text = std::to_string(shown_);
}

}  // namespace game
