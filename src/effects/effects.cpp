// Effect pools; their templates and pooling come with the effects subsystem. Until a scene
// carries them, Instance stays null and callers skip them.
#include "effects/effect_pools.h"
#include "effects/text_coin_manager.h"

namespace game {

void HitCircleBMan::play(engine::Vector3) {}
void HitBMan::play(engine::Vector3) {}
void TextCoinManager::playEffect(engine::Vector3, const std::string&) {}

}  // namespace game
