/*
 * Drives two on-screen texts. The floating one gathers its labels once in Awake; SetText then
 * fills them and sets the deadline that Update watches, so words set before Awake reach no label.
 * The countdown number has no deadline: Start hides it, and setText shows it and leaves it shown.
 */
#include "game/show/title_skill_effect.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/show/countdown_ready_effect.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(TitleSkillEffect, ENGINE_FIELD(TitleSkillEffect, txtTitle), ENGINE_FIELD(TitleSkillEffect, anim),
                 ENGINE_FIELD(TitleSkillEffect, fadeSeconds));
ENGINE_COMPONENT(CountdownReadyEffect, ENGINE_FIELD(CountdownReadyEffect, txtNumber),
                 ENGINE_FIELD(CountdownReadyEffect, anim));

void TitleSkillEffect::Awake() {
  labels_.clear();
  if (txtTitle) labels_.push_back({txtTitle, txtTitle->color.a});
  for (Text* t : GetComponentsInChildren<Text>(true))
    if (t != txtTitle.get()) labels_.push_back({t, t->color.a});
  // Room for any hit's words, so showing one never grows the label's text.
  for (auto& label : labels_)
    if (label.text) label.text->text.reserve(kReservedChars);
}

void TitleSkillEffect::SetText(std::string_view text) {
  for (auto& label : labels_)
    if (label.text) label.text->text.assign(text);  // within the room reserved at Awake
  // Undoes a fade in progress when the text is reused before its deadline; Update would not
  // restore the alpha itself.
  SetAlphaFactor(1);
  hideAt_ = Time::timeAsDouble() + kShowSeconds;
}

// Scales from the alpha stored at Awake, not the current one, so repeated calls don't compound: a
// 0.5 label at factor 0.4 shows 0.2.
void TitleSkillEffect::SetAlphaFactor(float factor) {
  for (auto& label : labels_)
    if (label.text) label.text->color.a = label.alpha * factor;
}

void TitleSkillEffect::Update() {
  if (hideAt_ < 0) return;
  const double left = hideAt_ - Time::timeAsDouble();
  if (left > 0) {
    // With fadeSeconds 0.25 and 0.1 s left the factor is 0.4; zero skips the division.
    if (fadeSeconds > 0 && left < fadeSeconds) SetAlphaFactor(static_cast<float>(left / fadeSeconds));
    return;
  }
  HideNow();
}

void TitleSkillEffect::HideNow() {
  hideAt_ = -1;
  SetAlphaFactor(1);
  // Hidden first, so the rewind leaves the values as they were instead of replaying frame 0.
  gameObject()->SetActive(false);
  if (anim) anim->Rebind();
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
