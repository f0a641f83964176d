/*
 * Shows the wallet's coin count in the Text beside it, rereading the balance when enabled and then
 * rewriting the text only when the count differs from shown_.
 */
#include "game/flow/coin_label.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(CoinLabel);

void CoinLabel::OnEnable() {
  session().wallet.GetCoin();
  shown_ = -1;
  Update();
}

void CoinLabel::Update() {
  if (session().wallet.coin == shown_) return;
  shown_ = session().wallet.coin;
  if (Text* t = GetComponent<Text>()) t->text = std::to_string(shown_);
}

}  // namespace game
