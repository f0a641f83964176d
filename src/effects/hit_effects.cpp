// Hit effects and hit texts; their pools and templates come with the effects subsystem.
// Until a scene carries them, Instance stays null and callers skip them.
#include "effects/hit_effects.h"
#include "effects/skill_text_manager.h"

namespace game {

void HiAManScript::play(engine::Vector3) {}
void HitCircleManager::playHit(engine::Vector3) {}
void HitSmokeManager::playEffect(engine::Vector3) {}
void SkillTextManager::playEffect(engine::Vector3, const std::string&) {}

}  // namespace game
