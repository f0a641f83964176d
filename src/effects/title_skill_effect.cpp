/*
 * Shows short texts in two ways: TitleSkillEffect hides its own object when a game-time deadline
 * passes, while CountdownReadyEffect keeps its number hidden until the first setText and has no
 * deadline.
 */
#include "effects/title_skill_effect.h"

#include "effects/countdown_ready_effect.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

namespace game {

using namespace engine;

RAGBRAWL_COMPONENT(TitleSkillEffect, RAGBRAWL_FIELD(TitleSkillEffect, txtTitle),
                   RAGBRAWL_FIELD(TitleSkillEffect, txtShadow), RAGBRAWL_FIELD(TitleSkillEffect, anim));
RAGBRAWL_COMPONENT(CountdownReadyEffect, RAGBRAWL_FIELD(CountdownReadyEffect, txtNumber),
                   RAGBRAWL_FIELD(CountdownReadyEffect, anim));

void TitleSkillEffect::SetText(const std::string& text) {
  if (txtTitle) txtTitle->text = text;
  if (txtShadow) txtShadow->text = text;
  // Each call moves the deadline: texts set at 5.0 and 5.5 hide once, at 6.5. The object is not
  // activated here, so that is up to the caller.
  hideAt_ = Time::timeAsDouble() + kShowSeconds;
}

void TitleSkillEffect::Update() {
  if (hideAt_ < 0 || Time::timeAsDouble() < hideAt_) return;
  hideAt_ = -1;
  if (anim) anim->Rebind();
  gameObject()->SetActive(false);
}

void CountdownReadyEffect::Start() {
  if (txtNumber) txtNumber->gameObject()->SetActive(false);
}

void CountdownReadyEffect::setText(const std::string& text) {
  if (!txtNumber) return;
  txtNumber->text = text;
  txtNumber->gameObject()->SetActive(true);
  if (anim) anim->Rebind();
}

}  // namespace game
