/*
 * Plays one staged hit whenever game time reaches the next due moment, skipping each effect whose
 * manager is absent.
 */
#include "game/dev/hit_showcase.h"

#include "engine/core/component_registry.h"
#include "engine/time/time.h"
#include "game/show/hit_effects.h"
#include "game/show/skill_text_manager.h"
#include "game/show/slow_motion_script.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(HitShowcase, ENGINE_FIELD(HitShowcase, at), ENGINE_FIELD(HitShowcase, firstAt),
                 ENGINE_FIELD(HitShowcase, every), ENGINE_FIELD(HitShowcase, words));

void HitShowcase::Update() {
  if (next_ < 0) next_ = firstAt;
  if (every <= 0 || Time::timeAsDouble() < next_) return;
  // Stepping from the due time, not from now, keeps the beat: 0.9, 1.9, 2.9 with the defaults.
  // After a long frame, missed hits follow one per frame.
  next_ += every;
  if (HiAManScript::Instance) HiAManScript::Instance->play(at);
  if (HitCircleManager::Instance) HitCircleManager::Instance->playHit(at);
  if (SkillTextManager::Instance && !words.empty())
    SkillTextManager::Instance->playEffect(at, words[static_cast<size_t>(hits) % words.size()]);
  if (SlowMotionScript::Instance) SlowMotionScript::Instance->_SlowOnHit();
  ++hits;
}

}  // namespace game
